// The window's end of the hand-over in this process, where the file limit is
// the test's to set: an accept that fails for want of descriptors closes Qt's
// server without a word; the server says so in its log and listens again.

#include "ui/handover/hand_over_place.h"
#include "ui/handover/hand_over_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStringList>

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tonvale {
namespace {

QStringList Logged;

void Keep(QtMsgType, const QMessageLogContext&, const QString& Text) {
    Logged << Text;
}

long OpenDescriptors() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator()) -
           1; // the iterator's own
}

// Runs the event loop until Done or Ms have passed.
template <typename F> bool RunUntil(F Done, int Ms) {
    QElapsedTimer Clock;
    Clock.start();
    while (!Done() && Clock.elapsed() < Ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return Done();
}

bool Answers(const QString& Name) {
    QLocalSocket Client;
    Client.connectToServer(Name);
    return Client.waitForConnected(500);
}

TEST(HandOverServer, AServerThatAFailedAcceptClosedSaysSoAndListensAgain) {
    THandOverServer Server(nullptr, [](const THandOver&) { return QString(); });
    const QString Device = QStringLiteral("test-device");
    Server.Serve(Device, 7);
    const auto Name = HandOverName(Device);
    ASSERT_TRUE(Name.Ok()) << Name.Error().toStdString();
    ASSERT_TRUE(Answers(Name.Value().Name));
    RunUntil([] { return false; }, 100); // the check connection comes and goes

    // Another process connects eight times and holds on; this one may open
    // two descriptors more than it holds, so the third accept fails.
    int Hold[2];
    ASSERT_EQ(::pipe(Hold), 0);
    const pid_t Flood = ::fork();
    ASSERT_GE(Flood, 0);
    if (Flood == 0) {
        ::close(Hold[1]);
        const QByteArray Path = Name.Value().Name.toLocal8Bit();
        for (int N = 0; N < 8; ++N) {
            const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un Address{};
            Address.sun_family = AF_UNIX;
            std::memcpy(Address.sun_path, Path.constData(), std::size_t(Path.size()));
            ::connect(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address);
        }
        char Byte = 0;
        (void)!::read(Hold[0], &Byte, 1);
        ::_exit(0);
    }
    ::close(Hold[0]);
    rlimit Limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &Limit), 0);
    const rlimit Tight{rlim_t(OpenDescriptors() + 2), Limit.rlim_max};
    const auto Previous = qInstallMessageHandler(Keep);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &Tight), 0);
    RunUntil([] { return false; }, 500); // the accepts, until one fails
    ::setrlimit(RLIMIT_NOFILE, &Limit);
    ::close(Hold[1]);
    ::waitpid(Flood, nullptr, 0);

    const bool Back = RunUntil([&] { return Answers(Name.Value().Name); }, 8000);
    qInstallMessageHandler(Previous);
    EXPECT_TRUE(Back) << "the server did not listen again";
    EXPECT_TRUE(Logged.filter(QStringLiteral("COM7: the hand-over server stopped (")).size() == 1)
        << Logged.join(u'\n').toStdString();
    Server.Serve(QString(), 0);
}

} // namespace
} // namespace tonvale
