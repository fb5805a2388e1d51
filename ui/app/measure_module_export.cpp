// The measurement's module: its one exported name.

#include "ui/app/measure_module_entry.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const tonvale::TMeasureModule* TonvaleMeasureModule(int Interface) {
    return Interface == tonvale::MeasureModuleInterface ? &tonvale::LinkedMeasureModule() : nullptr;
}
