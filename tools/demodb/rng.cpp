/*
 * Expands one seed into four state words and turns the steps of that state into numbers, amounts
 * and choices. Each helper takes at most one step from next(), so adding, dropping or reordering
 * calls changes all later values of the same generator.
 */
#include "rng.h"

#include <cmath>

namespace demodb
{

namespace
{

std::uint64_t splitmix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

Rng::Rng(std::uint64_t seed) : m_seed(seed)
{
    std::uint64_t x = seed;
    for (auto& s : m_state)
        s = splitmix(x);
}

Rng Rng::fork(std::uint64_t tag) const
{
    // Uses the seed and not the current state, so the same tag gives the same generator however
    // many values were drawn before.
    std::uint64_t x = m_seed ^ (tag * 0xd1b54a32d192ed03ULL);
    return Rng(splitmix(x));
}

std::uint64_t Rng::next()
{
    const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

int Rng::between(int low, int high)
{
    // An empty or one-value range returns without taking a step.
    if (high <= low)
        return low;
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<int>(next() % span);
}

double Rng::unit()
{
    // The top 53 bits fill a double exactly, so the result stays below 1.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

bool Rng::chance(double probability)
{
    return unit() < probability;
}

std::int64_t Rng::cents(double low, double high)
{
    const auto lo = static_cast<std::int64_t>(std::llround(low * 100));
    const auto hi = static_cast<std::int64_t>(std::llround(high * 100));
    if (hi <= lo)
        return lo;
    return lo + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(hi - lo + 1));
}

int Rng::weighted(std::initializer_list<int> weights)
{
    int total = 0;
    for (int w : weights)
        total += w;
    int roll = between(0, total - 1);
    int index = 0;
    for (int w : weights) {
        if (roll < w)
            return index;
        roll -= w;
        ++index;
    }
    // Reached when no weight is positive: the last index, or -1 for an empty list.
    return index - 1;
}

} // namespace demodb
