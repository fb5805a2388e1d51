// The UI tests need one QApplication for the whole run. Windows go to Qt's
// offscreen platform unless the caller chose another one to watch them, and
// the remembered port to a folder of the run's own.

#include "support/scratch_settings.h"

#include <QApplication>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Every test starts with no port remembered, however many run in one process.
class ForgetTheLastPort final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("tonvale"),
                  QStringLiteral("tonvale"))
            .clear();
    }
};

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    tonvale::testing::UseScratchSettings();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetTheLastPort);
    return RUN_ALL_TESTS();
}
