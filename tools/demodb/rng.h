#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace demodb
{

// A small pseudo-random generator whose sequence is fixed for a seed on every compiler and
// platform (the standard library's distributions are not), so one seed always yields the same
// company. xoshiro256** seeded through splitmix64.
class Rng
{
public:
    explicit Rng(std::uint64_t seed);

    // A generator of its own for one part of the data: derived from this one's seed and a tag,
    // so adding rows to one part never shifts the values of another.
    Rng fork(std::uint64_t tag) const;

    std::uint64_t next();
    int between(int low, int high);              // uniform, both ends included
    double unit();                               // uniform in [0, 1)
    bool chance(double probability);             // true with that probability
    std::int64_t cents(double low, double high); // an amount in cents, uniform in [low, high]
    template <typename T> const T& pick(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }
    // Index chosen by weight.
    int weighted(std::initializer_list<int> weights);

private:
    std::uint64_t m_seed;
    std::uint64_t m_state[4];
};

} // namespace demodb
