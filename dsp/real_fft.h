#pragma once

// The real-input FFT the measurement runs on (KissFFT, single precision).

#include <complex>
#include <cstddef>
#include <memory>
#include <span>

namespace tonvale {

// The least even size of at least Count whose factors are 2, 3 and 5 alone.
std::size_t FastFftSize(std::size_t Count);

class TRealFft {
public:
    explicit TRealFft(std::size_t Size); // even
    ~TRealFft();
    TRealFft(const TRealFft&) = delete;
    TRealFft& operator=(const TRealFft&) = delete;

    std::size_t Size() const { return FSize; }
    // Time has Size() samples, Spectrum Size() / 2 + 1 bins.
    void Forward(std::span<const float> Time, std::span<std::complex<float>> Spectrum) const;
    // Unscaled: Forward then Inverse multiplies by Size().
    void Inverse(std::span<const std::complex<float>> Spectrum, std::span<float> Time) const;

private:
    void CheckSizes(std::size_t Time, std::size_t Bins) const;

    struct TPlans;
    std::size_t FSize;
    std::unique_ptr<TPlans> FPlans;
};

} // namespace tonvale
