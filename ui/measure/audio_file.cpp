#include "ui/measure/audio_file.h"

#include "ui/files/user_files.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <sndfile.h>

namespace tonvale {

namespace {

// Its texts, found by lupdate.
struct TAudioText {
    Q_DECLARE_TR_FUNCTIONS(AudioFile)
};

// libsndfile over bytes in memory: the file is read once, bounded, by the
// program's own reader, and written in one piece by its atomic save.
struct TMemoryFile {
    QByteArray Bytes;
    sf_count_t Position = 0;
};

TMemoryFile& FileOf(void* User) {
    return *static_cast<TMemoryFile*>(User);
}

sf_count_t Length(void* User) {
    return FileOf(User).Bytes.size();
}

sf_count_t Seek(sf_count_t Offset, int Whence, void* User) {
    TMemoryFile& File = FileOf(User);
    const sf_count_t Base =
        Whence == SEEK_SET ? 0 : (Whence == SEEK_CUR ? File.Position : File.Bytes.size());
    if (Base + Offset < 0)
        return -1;
    File.Position = Base + Offset;
    return File.Position;
}

sf_count_t Read(void* Data, sf_count_t Count, void* User) {
    TMemoryFile& File = FileOf(User);
    const sf_count_t Left = std::max<sf_count_t>(0, File.Bytes.size() - File.Position);
    const sf_count_t Taken = std::min(Count, Left);
    if (Taken > 0)
        std::memcpy(Data, File.Bytes.constData() + File.Position, std::size_t(Taken));
    File.Position += Taken;
    return Taken;
}

sf_count_t Write(const void* Data, sf_count_t Count, void* User) {
    TMemoryFile& File = FileOf(User);
    if (File.Position + Count > File.Bytes.size())
        File.Bytes.resize(qsizetype(File.Position + Count));
    std::memcpy(File.Bytes.data() + File.Position, Data, std::size_t(Count));
    File.Position += Count;
    return Count;
}

sf_count_t Tell(void* User) {
    return FileOf(User).Position;
}

SF_VIRTUAL_IO MemoryIo() {
    return SF_VIRTUAL_IO{Length, Seek, Read, Write, Tell};
}

struct TSoundFileCloser {
    void operator()(SNDFILE* File) const { sf_close(File); }
};
using TSoundFile = std::unique_ptr<SNDFILE, TSoundFileCloser>;

QString ReadFaultText(const QString& Path, const TFileRead& Read) {
    switch (Read.Fault) {
    case EReadFault::Folder:
        return TAudioText::tr("%1 is a folder, not a recording").arg(Path);
    case EReadFault::NotRegular:
        return TAudioText::tr("%1 is not a regular file").arg(Path);
    case EReadFault::TooLarge:
        return TAudioText::tr("%1 is larger than %2 MiB")
            .arg(Path)
            .arg(MaxRecordingSize / (1024 * 1024));
    case EReadFault::System:
    case EReadFault::None:
        break;
    }
    return TAudioText::tr("%1 cannot be read: %2").arg(Path, Read.Reason);
}

// The channel with the most energy, counted from 1.
int LouderChannel(const std::vector<float>& Frames, int Channels) {
    std::vector<double> Energy(std::size_t(Channels), 0.0);
    for (std::size_t N = 0; N < Frames.size(); ++N)
        Energy[N % std::size_t(Channels)] += double(Frames[N]) * Frames[N];
    return int(std::max_element(Energy.begin(), Energy.end()) - Energy.begin()) + 1;
}

} // namespace

TResult<TRecording, QString> ReadRecording(const QString& Path, int Channel) {
    const TFileRead Read = ReadRegularFile(Path, MaxRecordingSize);
    if (Read.Fault != EReadFault::None)
        return ReadFaultText(Path, Read);
    TMemoryFile File{Read.Bytes, 0};
    SF_VIRTUAL_IO Io = MemoryIo();
    SF_INFO Info{};
    const TSoundFile Sound(sf_open_virtual(&Io, SFM_READ, &Info, &File));
    if (!Sound)
        return TAudioText::tr("%1 is not an audio file that can be read: %2")
            .arg(Path, QString::fromLocal8Bit(sf_strerror(nullptr)));
    if (Channel > Info.channels)
        return QCoreApplication::translate("AudioFile",
                                           "%1 has %n channel(s): there is no channel %2", nullptr,
                                           Info.channels)
            .arg(Path)
            .arg(Channel);
    if (Info.samplerate <= 0 || Info.channels <= 0 ||
        double(Info.frames) > MaxRecordingSeconds * Info.samplerate)
        return TAudioText::tr("%1 is longer than %2 seconds").arg(Path).arg(MaxRecordingSeconds);
    // Integer samples as fractions of full scale; float ones as they are.
    sf_command(Sound.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    std::vector<float> Frames(std::size_t(Info.frames) * std::size_t(Info.channels));
    const sf_count_t Got = sf_readf_float(Sound.get(), Frames.data(), Info.frames);
    if (Got != Info.frames)
        return TAudioText::tr("%1 ends before its %2 samples: %3")
            .arg(Path)
            .arg(Info.frames)
            .arg(QString::fromLocal8Bit(sf_strerror(Sound.get())));
    TRecording Recording;
    Recording.RateHz = Info.samplerate;
    Recording.Channels = Info.channels;
    Recording.Channel = Channel > 0 ? Channel : LouderChannel(Frames, Info.channels);
    Recording.Samples.resize(std::size_t(Info.frames));
    const auto Stride = std::size_t(Info.channels);
    for (std::size_t N = 0; N < Recording.Samples.size(); ++N)
        Recording.Samples[N] = Frames[N * Stride + std::size_t(Recording.Channel - 1)];
    return Recording;
}

TSaveResult WriteSignalFile(const QString& Path, const std::vector<float>& Samples, double RateHz) {
    TMemoryFile File;
    SF_VIRTUAL_IO Io = MemoryIo();
    SF_INFO Info{};
    Info.samplerate = int(std::lround(RateHz));
    Info.channels = 1;
    Info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    {
        const TSoundFile Sound(sf_open_virtual(&Io, SFM_WRITE, &Info, &File));
        if (!Sound)
            return QString::fromLocal8Bit(sf_strerror(nullptr));
        const auto Count = sf_count_t(Samples.size());
        if (sf_writef_float(Sound.get(), Samples.data(), Count) != Count)
            return QString::fromLocal8Bit(sf_strerror(Sound.get()));
    } // closed: the header now holds the sizes
    return SaveFileAtomically(Path, File.Bytes);
}

} // namespace tonvale
