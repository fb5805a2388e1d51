# codec stream and processor command tests
