#include "ui/app/measure_module_entry.h"

#include "ui/app/measure_commands.h"
#include "ui/measure/measure_window.h"

#include <utility>

namespace tonvale {

const TMeasureModule& LinkedMeasureModule() {
    static const TMeasureModule Module{[](QWidget& Main, TMeasureHost Host) -> TMeasureForm* {
                                           return new TMeasureWindow(Main, std::move(Host));
                                       },
                                       RunMeasureSignal, RunAnalyse};
    return Module;
}

} // namespace tonvale
