#include "ui/measure/measure_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace tonvale {

namespace {

// Its texts, found by lupdate.
struct TMeasureModuleText {
    Q_DECLARE_TR_FUNCTIONS(MeasureModule)
};

const TMeasureModule*& Loaded() {
    static const TMeasureModule* Module = nullptr;
    return Module;
}

} // namespace

QString MeasureModuleFileName() {
#ifdef _WIN32
    return QStringLiteral("tonvale-measure.dll");
#else
    return QStringLiteral("libtonvale-measure.so");
#endif
}

QStringList MeasureModuleFolders() {
    const QString Program = QCoreApplication::applicationDirPath();
    return {Program, QDir::cleanPath(Program + QStringLiteral("/" TONVALE_MEASURE_MODULE_DIR))};
}

TResult<const TMeasureModule*, QString> LoadMeasureModuleFrom(const QStringList& Folders) {
    QString Path;
    for (const QString& Folder : Folders) {
        const QFileInfo File(QDir(Folder).filePath(MeasureModuleFileName()));
        if (File.isFile()) {
            Path = File.filePath();
            break;
        }
    }
    if (Path.isEmpty())
        return TMeasureModuleText::tr("the measurement's module %1 is not installed with the "
                                      "program")
            .arg(MeasureModuleFileName());
    // Never unloaded: its windows and their code live as long as the program.
    QLibrary Library(Path);
    const auto Entry =
        reinterpret_cast<TMeasureModuleEntry>(Library.resolve(MeasureModuleEntryName));
    if (Entry == nullptr)
        return TMeasureModuleText::tr("the measurement's module %1 cannot be loaded: %2")
            .arg(QDir::toNativeSeparators(Path), Library.errorString());
    const TMeasureModule* Module = Entry(MeasureModuleInterface);
    if (Module == nullptr)
        return TMeasureModuleText::tr("the measurement's module %1 belongs to another build of "
                                      "the program")
            .arg(QDir::toNativeSeparators(Path));
    return Module;
}

TResult<const TMeasureModule*, QString> LoadMeasureModule() {
    if (Loaded() == nullptr) {
        auto Module = LoadMeasureModuleFrom(MeasureModuleFolders());
        if (!Module)
            return Module;
        Loaded() = Module.Value();
    }
    return Loaded();
}

void UseLinkedMeasureModule(const TMeasureModule& Module) {
    Loaded() = &Module;
}

} // namespace tonvale
