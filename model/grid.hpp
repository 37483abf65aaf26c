#pragma once
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "model/grid_arena.hpp"

namespace wt {

// A grid field of fixed extent IMAX x JMAX, 1-based, column index I (along x)
// varying fastest. Storage carries a one-cell halo, I = 0..IMAX+1 and
// J = 0..JMAX+1, that nothing ever writes: every cell outside the grid reads
// as zero, so an out-of-grid neighbour is dry land (depth 0, surface 0, no
// flux). The storage is sized once at construction and never resized; a
// state draws the storage of all its grids from one arena.
template <class T>
class Grid {
 public:
  Grid() = default;
  Grid(int imax, int jmax, std::shared_ptr<GridArena> arena = nullptr)
      : imax_(imax), jmax_(jmax), stride_(imax + 2),
        data_(cells(imax, jmax), T{}, GridAllocator<T>(std::move(arena))) {}

  // Bytes of storage of one grid of these extents, halo included.
  static std::size_t bytes(int imax, int jmax) { return cells(imax, jmax) * sizeof(T); }

  T& operator()(int i, int j) {
    assert(i >= 0 && i <= imax_ + 1 && j >= 0 && j <= jmax_ + 1);
    return data_[static_cast<std::size_t>(j) * stride_ + i];
  }
  const T& operator()(int i, int j) const {
    assert(i >= 0 && i <= imax_ + 1 && j >= 0 && j <= jmax_ + 1);
    return data_[static_cast<std::size_t>(j) * stride_ + i];
  }

  int imax() const { return imax_; }
  int jmax() const { return jmax_; }

  // Sets every cell of the grid (not the halo) to v.
  void fill(T v) {
    for (int j = 1; j <= jmax_; ++j)
      std::fill_n(&(*this)(1, j), imax_, v);
  }
  // Copies the grid cells of another grid of the same extents.
  void assign(const Grid& o) {
    assert(o.imax_ == imax_ && o.jmax_ == jmax_);
    std::copy(o.data_.begin(), o.data_.end(), data_.begin());
  }
  // Row J as a contiguous run of IMAX values, I = 1..IMAX.
  T* row(int j) { return &(*this)(1, j); }
  const T* row(int j) const { return &(*this)(1, j); }
  // The storage from (0,0) and the place of (I,J) in it: grids of the same
  // extents share the places, so a loop over several grids can find its
  // cell once.
  T* base() { return data_.data(); }
  const T* base() const { return data_.data(); }
  std::size_t index(int i, int j) const {
    assert(i >= 0 && i <= imax_ + 1 && j >= 0 && j <= jmax_ + 1);
    return static_cast<std::size_t>(j) * stride_ + i;
  }
  std::size_t stride() const { return stride_; }  // index(i, j + 1) - index(i, j)
  template <class U>
  bool same_extents(const Grid<U>& o) const {
    return imax_ == o.imax() && jmax_ == o.jmax();
  }

 private:
  int imax_ = 0;
  int jmax_ = 0;
  std::size_t stride_ = 0;
  std::vector<T, GridAllocator<T>> data_;

  static std::size_t cells(int imax, int jmax) {
    return static_cast<std::size_t>(imax + 2) * static_cast<std::size_t>(jmax + 2);
  }
};

using Field = Grid<double>;
using IField = Grid<std::int32_t>;

// A 1-based table of n entries, fixed at construction.
template <class T>
class Table {
 public:
  Table() = default;
  explicit Table(int n) : data_(static_cast<std::size_t>(n) + 1, T{}) {}
  T& operator()(int k) {
    assert(k >= 1 && k < static_cast<int>(data_.size()));
    return data_[k];
  }
  const T& operator()(int k) const {
    assert(k >= 1 && k < static_cast<int>(data_.size()));
    return data_[k];
  }
  int size() const { return static_cast<int>(data_.size()) - 1; }
  void fill(T v) { std::fill(data_.begin() + 1, data_.end(), v); }
  T* data() { return data_.data() + 1; }
  const T* data() const { return data_.data() + 1; }

 private:
  std::vector<T> data_;
};

// A 1-based two-index table (component n, row J), n fastest. The storage
// comes zeroed from the system (calloc): the tables hold NCMAX components
// per row while a run fills only its own NS, and memory that is never written
// is never made resident.
template <class T>
class Table2 {
  static_assert(std::is_trivial_v<T>, "zero bytes must be the zero value");

 public:
  Table2() = default;
  Table2(int n, int m)
      : n_(n), m_(m),
        data_(static_cast<T*>(std::calloc(static_cast<std::size_t>(n) * m, sizeof(T)))) {
    if (!data_) throw std::bad_alloc();
  }
  T& operator()(int k, int j) {
    assert(k >= 1 && k <= n_ && j >= 1 && j <= m_);
    return data_[static_cast<std::size_t>(j - 1) * n_ + (k - 1)];
  }
  const T& operator()(int k, int j) const {
    assert(k >= 1 && k <= n_ && j >= 1 && j <= m_);
    return data_[static_cast<std::size_t>(j - 1) * n_ + (k - 1)];
  }
  int n() const { return n_; }
  int m() const { return m_; }

 private:
  struct Free {
    void operator()(T* p) const { std::free(p); }
  };
  int n_ = 0;
  int m_ = 0;
  std::unique_ptr<T[], Free> data_;
};

}  // namespace wt
