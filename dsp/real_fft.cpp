#include "dsp/real_fft.h"

#include <cstdlib>
#include <kiss_fftr.h>
#include <new>
#include <stdexcept>

namespace tonvale {

static_assert(sizeof(kiss_fft_cpx) == sizeof(std::complex<float>));

struct TRealFft::TPlans {
    kiss_fftr_cfg Forward = nullptr;
    kiss_fftr_cfg Inverse = nullptr;
    ~TPlans() {
        kiss_fftr_free(Forward);
        kiss_fftr_free(Inverse);
    }
};

std::size_t FastFftSize(std::size_t Count) {
    for (std::size_t Size = Count < 2 ? 2 : Count + (Count % 2);; Size += 2) {
        std::size_t Rest = Size;
        for (const std::size_t Factor : {2u, 3u, 5u})
            while (Rest % Factor == 0)
                Rest /= Factor;
        if (Rest == 1)
            return Size;
    }
}

TRealFft::TRealFft(std::size_t Size) : FSize(Size), FPlans(std::make_unique<TPlans>()) {
    if (Size < 2 || Size % 2 != 0)
        throw std::invalid_argument("a real FFT needs an even size");
    FPlans->Forward = kiss_fftr_alloc(int(Size), 0, nullptr, nullptr);
    FPlans->Inverse = kiss_fftr_alloc(int(Size), 1, nullptr, nullptr);
    if (FPlans->Forward == nullptr || FPlans->Inverse == nullptr)
        throw std::bad_alloc();
}

TRealFft::~TRealFft() = default;

void TRealFft::CheckSizes(std::size_t Time, std::size_t Bins) const {
    if (Time != FSize || Bins != FSize / 2 + 1)
        throw std::invalid_argument("a real FFT's buffers must fit its size");
}

void TRealFft::Forward(std::span<const float> Time, std::span<std::complex<float>> Spectrum) const {
    CheckSizes(Time.size(), Spectrum.size());
    kiss_fftr(FPlans->Forward, Time.data(), reinterpret_cast<kiss_fft_cpx*>(Spectrum.data()));
}

void TRealFft::Inverse(std::span<const std::complex<float>> Spectrum, std::span<float> Time) const {
    CheckSizes(Time.size(), Spectrum.size());
    kiss_fftri(FPlans->Inverse, reinterpret_cast<const kiss_fft_cpx*>(Spectrum.data()),
               Time.data());
}

} // namespace tonvale
