// Every header that programs and tests share, included before the two records
// whose fields are named B0: none of them may pull in a system terminal header
// (<termios.h> defines B0 as a macro), so include order never matters. The
// check is the compilation itself.

#include "board/app/board_line.h"
#include "board/app/board_window.h"
#include "board/app/display_check.h"
#include "board/app/event_lines.h"
#include "board/app/headless.h"
#include "board/app/line_reader.h"
#include "board/app/peer_link.h"
#include "board/app/response_plot.h"
#include "board/app/state_text.h"
#include "board/app/stop_signals.h"
#include "board/line_bytes.h"
#include "device/byte_string.h"
#include "device/codec_interface.h"
#include "device/equalizer_session.h"
#include "device/fpga_com_base.h"
#include "device/fpga_dap.h"
#include "device/line_tracker.h"
#include "device/platform/line_pacer.h"
#include "device/platform/posix/posix_lock_file.h"
#include "device/platform/posix/posix_output_drain.h"
#include "device/platform/posix/posix_port_names.h"
#include "device/platform/serial_platform.h"
#include "device/simple232.h"
#include "support/byte_text.h"
#include "support/pty_pair.h"
#include "support/recording_backend.h"
#include "ui/accessibility.h"
#include "ui/command_line.h"
#include "ui/comselect.h"
#include "ui/desktop_window.h"
#include "ui/display_check.h"
#include "ui/expected_bytes.h"
#include "ui/form_font.h"
#include "ui/gain_slider.h"
#include "ui/keyboard.h"
#include "ui/line_status.h"
#include "ui/main_window_fixture.h"
#include "ui/port_list.h"
#include "ui/quit_signals.h"
#include "ui/response_window.h"
#include "ui/strfuncs.h"
#include "ui/tonvale_main.h"
#include "ui/ui_test_support.h"

#ifdef B0
#error "a shared header pulls in <termios.h>, whose B0 macro breaks the coefficient records"
#endif

#include "board/decoder/band_reading.h"
#include "board/decoder/board.h"
#include "board/decoder/board_events.h"
#include "board/decoder/board_state.h"
#include "board/decoder/codec_bus.h"
#include "board/decoder/format_text.h"
#include "board/decoder/line_decoder.h"
#include "board/decoder/processor.h"
#include "board/decoder/response.h"
#include "dsp/coeffs.h"
#include "dsp/coeffs_internal.h"
#include "dsp/response.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedHeaders, LeaveTheCoefficientFieldsTheirNames) {
    tonvale::TBiquadCoeffs Program{};
    Program.B0 = 1;
    tonvale::board::TBandCoeffs Board{};
    Board.B0 = 1;
    EXPECT_EQ(Program.B0, Board.B0);
}

} // namespace
