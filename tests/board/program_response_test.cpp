// The program's response window and the virtual board read the same line: for
// the bytes that the window's gains send, the curve the program plots and the
// one the board computes from what it decoded agree. The board keeps its own
// decoding and response; only the test holds both.

#include "board/decoder/board.h"
#include "board/decoder/response.h"
#include "ui/main_window_fixture.h"
#include "ui/response/response_window.h"

#include <QAction>
#include <QPushButton>

#include <algorithm>
#include <random>

namespace tonvale::testing {
namespace {

using ProgramResponseTest = MainWindowTest;

TEST_F(ProgramResponseTest, AgreesWithTheBoardForTheSameBytes) {
    std::vector<Positions> Cases{
        {0, 0, 0}, {-60, 60, -45}, {-120, -120, -120}, {120, 120, 120}, {-120, 120, -1}};
    std::mt19937 Random(1016);
    std::uniform_int_distribution<int> Position(-120, 120);
    for (int I = 0; I < 10; ++I)
        Cases.push_back({Position(Random), Position(Random), Position(Random)});

    Window->acShowResponse->trigger();
    board::TBoard Board;
    // The board learns the bands as they are now; then each case sends them.
    Window->btReset->click();
    for (const Positions& P : Cases) {
        SCOPED_TRACE(::testing::Message() << P[0] << " " << P[1] << " " << P[2]);
        SetSliderPositions(P);
        for (const ByteString& Write : TakeWrites())
            Board.Feed(std::string_view(Write));
        const std::map<std::uint8_t, board::TBandCoeffs>& Bands = Board.State().Bands;
        ASSERT_EQ(Bands.size(), 3u);

        // The very records that went out, and their curve.
        const TBandCoeffsSet& Plotted = Window->ResponseWindow().Coeffs();
        std::size_t Band = 0;
        for (const auto& [Offset, C] : Bands) {
            const TBiquadCoeffs& Mine = Plotted[Band++];
            EXPECT_EQ((board::TBandCoeffs{Mine.B0, Mine.B1, Mine.B2, Mine.A1, Mine.A2}), C)
                << "band at offset " << int(Offset);
        }
        const TResponseCurve& Curve = Window->ResponseWindow().Curve();
        // Every other point of the plotted curve: 200 frequencies or more,
        // the band centres among them.
        int Compared = 0;
        for (std::size_t I = 0; I < Curve.Frequencies.size(); I += 2, ++Compared) {
            const double Hz = Curve.Frequencies[I];
            std::size_t B = 0;
            for (const auto& [Offset, Coeffs] : Bands) {
                ASSERT_NEAR(Curve.Bands[B][I], board::BandMagnitudeDb(Coeffs, Hz), 0.01)
                    << "band at offset " << int(Offset) << ", " << Hz << " Hz";
                ++B;
            }
            ASSERT_NEAR(Curve.Cascade[I], board::CascadeMagnitudeDb(Bands, Hz), 0.01) << Hz;
        }
        EXPECT_GE(Compared, 200);
    }
}

} // namespace
} // namespace tonvale::testing
