#pragma once

#include <algorithm>
#include <vector>

// The middle value; the mean of the two middle values for an even count.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value at fraction p (0–1) of the sorted samples, the nearest rank.
template <typename T>
T percentile(std::vector<T> samples, double p) {
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<size_t>(p * double(samples.size() - 1) + 0.5);
    return samples[std::min(index, samples.size() - 1)];
}
