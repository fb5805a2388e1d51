#pragma once

// The board's end of the serial line: a pseudo-terminal whose other side the
// program opens, or a real serial port at 115200 8N1. Non-blocking; the
// caller waits for input with poll() or a socket notifier.

#include <memory>
#include <string>

namespace tonvale::board {

class TBoardLine {
public:
    enum class EReadResult { Data, Nothing, Closed };

    // A new pseudo-terminal pair in raw mode. The board keeps a descriptor of
    // the far side open itself, so the program may close and reopen it
    // without the board seeing a hang-up.
    static std::unique_ptr<TBoardLine> OpenPseudoTerminal(std::string& Error);
    // A serial device, opened exclusively and set to 115200 8N1, raw.
    static std::unique_ptr<TBoardLine> OpenPort(const std::string& Path, std::string& Error);

    ~TBoardLine();
    TBoardLine(const TBoardLine&) = delete;
    TBoardLine& operator=(const TBoardLine&) = delete;

    int Descriptor() const { return FFd; }
    // The path the program is to open: the pseudo-terminal's far side, or
    // the serial device.
    const std::string& PeerPath() const { return FPeerPath; }

    // Replaces Bytes with what is waiting. Closed when the line has gone
    // (a serial device unplugged); it will not come back.
    EReadResult Read(std::string& Bytes);

    // Readable when the program opens or closes the far side; -1 for a
    // serial device. Call HandlePeerWatch then.
    int PeerWatchDescriptor() const { return FPeerWatch; }
    // Once every opener of the far side has closed it, clears the terminal's
    // exclusive flag: a program that was killed cannot clear it itself, and
    // the flag would outlive it, since the board keeps the far side open.
    void HandlePeerWatch();
    // Whether the program has had the far side open, and holds it now.
    bool PeerEverOpened() const { return FPeerEverOpened; }
    bool PeerOpen() const { return FPeerOpeners > 0; }

private:
    TBoardLine(int Fd, int HeldPeerFd, std::string PeerPath);

    int FFd;
    int FHeldPeerFd; // -1 for a serial device
    std::string FPeerPath;
    int FPeerWatch = -1; // inotify on FPeerPath
    int FPeerOpeners = 0;
    bool FPeerEverOpened = false;
};

} // namespace tonvale::board
