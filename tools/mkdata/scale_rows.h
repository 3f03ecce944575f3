#pragma once
// The plain records of the scale folder (customers, products in their groups, suppliers, and the
// demo's set-up tables and files), and the seeded numbers everything is drawn from.
#include <cstdint>
#include <string>
#include <vector>

#include "demo_rows.h"
#include "scale_folder.h"

namespace tools::scale {

// A seeded generator (splitmix64): the same numbers on every machine and library.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    long below(long n) { return n <= 1 ? 0 : static_cast<long>(next() % static_cast<std::uint64_t>(n)); }
    // lo .. hi
    long between(long lo, long hi) { return lo + below(hi - lo + 1); }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    // 0 .. n-1, the low ones far more often: the regulars of a shop.
    long skewed(long n) { return static_cast<long>(static_cast<double>(n) * unit() * unit()) % (n > 0 ? n : 1); }
    template <class T> const T& pick(const std::vector<T>& items) { return items[static_cast<size_t>(below(static_cast<long>(items.size())))]; }

  private:
    std::uint64_t state_;
};

enum class ProductKind { Moulding, Matt, Glass, Backing, General };

struct Product {
    std::string code;
    std::string description;
    ProductKind kind = ProductKind::General;
    double cost = 0;
    long supplier = 0; // index into the suppliers
};

struct Party {
    std::string code;
    std::string searchKey;
};

struct Masters {
    std::vector<Party> customers; // the cash customer not among them
    std::vector<Party> suppliers;
    std::vector<Product> products;
    std::vector<std::vector<long>> productsOf; // per kind (ProductKind), indexes into products
    std::vector<std::vector<long>> supplied;   // per supplier, indexes into products
    DemoData rows;                             // every table's rows and the set-up files
};

Masters MakeMasters(const ScaleCounts& counts, Random& random);

} // namespace tools::scale
