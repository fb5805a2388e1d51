// The one main of every test program: a Qt application on the main thread,
// for code that runs Qt timers (the serial port's receive poll) and, where
// TONVALE_TEST_WIDGETS is set, for windows. Windows go to Qt's offscreen
// platform unless the caller chose another one to watch them, the
// remembered port to a folder of the run's own, forgotten before each test,
// and every COMn to no port of the machine until a test points one at a line
// of its own.

#include "support/port_environment.h"
#include "support/scratch_settings.h"

#ifdef TONVALE_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Whatever the program keeps goes into the scratch folder's tonvale/.
class ForgetTheLastPort final : public ::testing::EmptyTestEventListener {
public:
    explicit ForgetTheLastPort(const QString& Folder)
        : FKept(Folder + QStringLiteral("/tonvale")) {}

private:
    void OnTestStart(const ::testing::TestInfo&) override { QDir(FKept).removeRecursively(); }

    QString FKept;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int Port = tonvale::FirstComPort; Port <= tonvale::LastComPort; ++Port)
        qputenv(tonvale::testing::ComVariable(Port).c_str(),
                QByteArray::fromStdString(tonvale::testing::NoPortValue(Port)));
    ::testing::InitGoogleTest(&argc, argv);
    // Before the application, which looks for the runtime folder as it starts.
    tonvale::testing::UseScratchRuntime();
    TestApplication App(argc, argv);
    const QString Settings = tonvale::testing::UseScratchSettings();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetTheLastPort(Settings));
    return RUN_ALL_TESTS();
}
