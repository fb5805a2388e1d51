#pragma once

// Follows the bytes that really went out on the line, frame by frame, so that
// after a write was cut short the link knows where it left the board's reader
// and what brings that reader back to a frame boundary.

#include "device/byte_string.h"

#include <string_view>

namespace tonvale {

class TLineTracker {
public:
    enum class EState {
        Idle,         // between frames
        IdleEscape,   // a lone 1B between frames: a frame start or codec lead-in, cut
        Device,       // inside a device frame's payload
        DeviceEscape, // a lone 1B inside a device frame
        Codec,        // inside a codec frame
    };

    void Feed(std::string_view Bytes);
    void Reset() { FState = EState::Idle; }
    EState State() const { return FState; }

    // The bytes after which any cut frame is discarded and the next frame
    // start is read as one. They never close a cut frame with an end marker
    // (the board would obey what it holds) and never end a cut codec frame
    // (the codecs would be played half a stream): a lone 1B gets a 00, so it
    // opens an empty frame that the next start marker cuts; a codec frame gets
    // 1B 00. A device frame cut between bytes needs nothing: the next start
    // marker cuts it.
    ByteString Resync() const;

private:
    EState FState = EState::Idle;
};

} // namespace tonvale
