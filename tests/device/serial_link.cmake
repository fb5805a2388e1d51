# serial port and link tests
