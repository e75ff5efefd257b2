#include "scoring/exhaustive_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <queue>
#include <thread>

#include "scoring/step_score.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tallyroll {
namespace {

// A sequence of one step that can still reach three hits, with the hits of the positions
// chosen so far.
struct Cell {
  PositionMask main = 0;
  PositionMask bonus = 0;
  std::uint32_t step = 0;
  std::uint8_t hits = 0;
  std::uint8_t bonus_hit = 0;
  std::uint8_t origin = 0;  // 1 at the step whose grade-1 win does not count
};

// The live cells of one depth in a buffer that holds all of them, so that filtering into it
// never allocates or clears.
struct CellList {
  std::vector<Cell> cells;
  std::size_t size = 0;
  const Cell* begin() const { return cells.data(); }
  const Cell* end() const { return cells.data() + size; }
  bool empty() const { return size == 0; }
  const Cell& front() const { return cells.front(); }
};

// Per origin flag, hits 0..6 and bonus hit: the bit of the grade won (bit g for grade g).
constexpr std::array<std::array<std::uint8_t, 14>, 2> GradeBitTable() {
  std::array<std::array<std::uint8_t, 14>, 2> table{};
  for (int origin = 0; origin <= 1; ++origin) {
    for (int hits = 3; hits <= 6; ++hits) {
      for (int bonus = 0; bonus <= 1; ++bonus) {
        const int grade = GradeOfHits(hits, bonus != 0);
        if (grade == 1 && origin == 1) continue;
        table[origin][2 * hits + bonus] = static_cast<std::uint8_t>(1 << grade);
      }
    }
  }
  return table;
}
constexpr auto kGradeBitTable = GradeBitTable();

#if defined(__x86_64__)
// Whether the leaves can be scored 64 last positions at a time.
const bool kWideLeaves = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512bitalg");
}();
#endif

// Worst on top, so the heap keeps the best N.
struct BetterFirst {
  bool operator()(const RankedSelection& a, const RankedSelection& b) const {
    return RanksBefore(a, b);
  }
};
using TopHeap = std::priority_queue<RankedSelection, std::vector<RankedSelection>, BetterFirst>;

// The shared state of one search.
struct Search {
  const ExhaustiveOptions& options;
  std::vector<int> bits;  // bit index (position - 1) of the positions to choose from
  std::vector<Cell> cells;
  int prefix_length = 0;                  // positions fixed by a task
  std::vector<std::array<int, 2>> tasks;  // indices into `bits`
  std::atomic<std::size_t> next_task{0};
  std::atomic<std::uint64_t> done{0};
  std::atomic<bool> stop{false};
};

class Worker {
 public:
  explicit Worker(Search& s) : s_(s), k_(s.options.k), p_(static_cast<int>(s.bits.size())) {
    lists_.resize(static_cast<std::size_t>(k_) + 1);
    for (CellList& list : lists_) list.cells.resize(s.cells.size());
  }

  void Run() {
    // Below three positions nothing can hit three times: every selection scores zero.
    std::copy(s_.cells.begin(), s_.cells.end(), lists_[0].cells.begin());
    lists_[0].size = k_ >= 3 ? s_.cells.size() : 0;
    while (!s_.stop.load(std::memory_order_relaxed)) {
      const std::size_t t = s_.next_task.fetch_add(1, std::memory_order_relaxed);
      if (t >= s_.tasks.size()) break;
      PositionMask mask = 0;
      int depth = 0;
      int next = 0;
      for (; depth < s_.prefix_length; ++depth) {
        const int index = s_.tasks[t][depth];
        Extend(lists_[depth], lists_[depth + 1], s_.bits[index], k_ - depth - 1);
        mask |= PositionMask{1} << s_.bits[index];
        next = index + 1;
      }
      Descend(depth, next, mask);
    }
    Flush();
  }

  TopHeap& heap() { return heap_; }

 private:
  // The cells of `from` with position bit `bit` chosen that can still reach three hits with
  // `remaining` more positions.
  // Written without a branch on the filter, which no predictor guesses: every cell is stored
  // and the end moves on only past the cells kept.
  static void Extend(const CellList& from, CellList& to, int bit, int remaining) {
    Cell* out = to.cells.data();
    std::size_t kept = 0;
    for (const Cell& c : from) {
      Cell& e = out[kept];
      e = c;
      e.hits = static_cast<std::uint8_t>(c.hits + ((c.main >> bit) & 1));
      e.bonus_hit = static_cast<std::uint8_t>(c.bonus_hit | ((c.bonus >> bit) & 1));
      kept += e.hits + remaining >= 3;
    }
    to.size = kept;
  }

  void Descend(int depth, int next, PositionMask mask) {
    if (s_.stop.load(std::memory_order_relaxed)) return;
    if (depth == k_ - 1) {
#if defined(__x86_64__)
      if (kWideLeaves && s_.options.wide) {
        WideLeaves(lists_[depth], next, mask);
      } else
#endif
      {
        for (int i = next; i < p_; ++i) Leaf(lists_[depth], s_.bits[i], mask);
      }
      pending_ += static_cast<std::uint64_t>(p_ - next);
      if (pending_ >= 65536) Flush();
      return;
    }
    for (int i = next; i <= p_ - (k_ - depth); ++i) {
      Extend(lists_[depth], lists_[depth + 1], s_.bits[i], k_ - depth - 1);
      Descend(depth + 1, i + 1, mask | PositionMask{1} << s_.bits[i]);
    }
  }

#if defined(__x86_64__)
  // Adds the 64 byte counters to the two halves of 16-bit counters and clears them.
  [[gnu::target("avx512f,avx512bw")]] static void Fold(__m512i& bytes, __m512i& low,
                                                       __m512i& high) {
    // The zero-masking extracts: the plain ones trip a false uninitialised warning.
    low =
        _mm512_add_epi16(low, _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(0xF, bytes, 0)));
    high = _mm512_add_epi16(high,
                            _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(0xF, bytes, 1)));
    bytes = _mm512_setzero_si512();
  }

  // All last positions at once, one byte lane per position (lane = bit index): per cell the
  // grade bit it wins with a last position among its main numbers, at its bonus, or elsewhere.
  // Byte counters are folded into 16-bit ones before they can overflow.
  [[gnu::target("avx512f,avx512bw,avx512bitalg")]] void WideLeaves(const CellList& cells, int next,
                                                                   PositionMask mask) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i one = _mm512_set1_epi8(1);
    __m512i units8 = zero, draws8 = zero, step_grades = zero;
    __m512i units_lo = zero, units_hi = zero, draws_lo = zero, draws_hi = zero;
    std::uint32_t step = cells.empty() ? 0 : cells.front().step;
    // A step has at most 7 cells (lane 8 is empty), each adding at most 1 unit to a lane, and
    // adds at most 5 grade draws: folding at a step boundary every 36 steps keeps both below
    // 256 (36 * 7 = 252).
    constexpr int kCellsPerStep = kLanesPerStep - 1;
    constexpr int kFoldSteps = 255 / kCellsPerStep;
    static_assert(kFoldSteps * kCellsPerStep <= 255 && kFoldSteps * 5 <= 255);
    int steps_since_fold = 0;
    for (const Cell& c : cells) {
      if (c.step != step) {
        draws8 = _mm512_add_epi8(draws8, _mm512_popcnt_epi8(step_grades));
        step_grades = zero;
        step = c.step;
        if (++steps_since_fold == kFoldSteps) {
          Fold(units8, units_lo, units_hi);
          Fold(draws8, draws_lo, draws_hi);
          steps_since_fold = 0;
        }
      }
      const auto& bits = kGradeBitTable[c.origin];
      const __m512i outside = _mm512_set1_epi8(static_cast<char>(bits[2 * c.hits + c.bonus_hit]));
      // With all six main positions chosen already no last position adds a hit.
      const int hits_with = c.hits < 6 ? c.hits + 1 : 6;
      const __m512i in_main =
          _mm512_set1_epi8(static_cast<char>(bits[2 * hits_with + c.bonus_hit]));
      const __m512i at_bonus = _mm512_set1_epi8(static_cast<char>(bits[2 * c.hits + 1]));
      __m512i grade = _mm512_mask_mov_epi8(outside, c.main, in_main);
      grade = _mm512_mask_mov_epi8(grade, c.bonus, at_bonus);
      step_grades = _mm512_or_si512(step_grades, grade);
      units8 = _mm512_mask_add_epi8(units8, _mm512_test_epi8_mask(grade, grade), units8, one);
    }
    draws8 = _mm512_add_epi8(draws8, _mm512_popcnt_epi8(step_grades));
    Fold(units8, units_lo, units_hi);
    Fold(draws8, draws_lo, draws_hi);
    alignas(64) std::uint16_t units[64], draws[64];
    _mm512_store_si512(units, units_lo);
    _mm512_store_si512(units + 32, units_hi);
    _mm512_store_si512(draws, draws_lo);
    _mm512_store_si512(draws + 32, draws_hi);
    for (int i = next; i < p_; ++i) {
      const int bit = s_.bits[i];
      Offer({mask | PositionMask{1} << bit, {units[bit], draws[bit]}});
    }
  }
#endif

  void Leaf(const CellList& cells, int bit, PositionMask mask) {
    int units = 0;
    int draws = 0;
    unsigned grades = 0;
    std::uint32_t step = UINT32_MAX;
    for (const Cell& c : cells) {
      const int hits = c.hits + static_cast<int>((c.main >> bit) & 1);
      const int bonus = c.bonus_hit | static_cast<int>((c.bonus >> bit) & 1);
      const unsigned grade = kGradeBitTable[c.origin][2 * hits + bonus];
      if (c.step != step) {
        draws += std::popcount(grades);
        grades = 0;
        step = c.step;
      }
      grades |= grade;
      units += grade != 0;
    }
    draws += std::popcount(grades);
    Offer({mask | PositionMask{1} << bit, {units, draws}});
  }

  void Offer(const RankedSelection& r) {
    const auto top = static_cast<std::size_t>(s_.options.top);
    if (heap_.size() < top) {
      heap_.push(r);
    } else if (top > 0 && RanksBefore(r, heap_.top())) {
      heap_.pop();
      heap_.push(r);
    }
  }

  void Flush() {
    s_.done.fetch_add(pending_, std::memory_order_relaxed);
    pending_ = 0;
  }

  Search& s_;
  const int k_;
  const int p_;
  std::vector<CellList> lists_;  // the live cells per depth
  TopHeap heap_;
  std::uint64_t pending_ = 0;
};

// Every prefix of `length` indices into p positions that leaves room for k - length more.
std::vector<std::array<int, 2>> PrefixTasks(int p, int k, int length) {
  std::vector<std::array<int, 2>> tasks;
  if (length == 0) {
    tasks.push_back({0, 0});
  } else if (length == 1) {
    for (int a = 0; a <= p - k; ++a) tasks.push_back({a, 0});
  } else {
    for (int a = 0; a <= p - k; ++a) {
      for (int b = a + 1; b <= p - k + 1; ++b) tasks.push_back({a, b});
    }
  }
  return tasks;
}

}  // namespace

bool RanksBefore(const RankedSelection& a, const RankedSelection& b) {
  if (a.totals.total_units != b.totals.total_units) {
    return a.totals.total_units > b.totals.total_units;
  }
  if (a.totals.grade_draws != b.totals.grade_draws) {
    return a.totals.grade_draws > b.totals.grade_draws;
  }
  // Lexical order of the position lists: the first position in which they differ is the
  // lowest bit of the difference, and the list holding it is the smaller.
  const PositionMask differ = a.selection ^ b.selection;
  return differ != 0 && (a.selection & (differ & (~differ + 1))) != 0;
}

std::uint64_t SubsetCount(int n, int k) {
  if (k < 0 || n < 0 || k > n) return 0;
  k = std::min(k, n - k);
  std::uint64_t count = 1;
  for (int i = 1; i <= k; ++i) count = count * static_cast<std::uint64_t>(n - k + i) / i;
  return count;
}

ExhaustiveResult RunExhaustiveSearch(const StepTable& steps, const ExhaustiveOptions& options,
                                     const ExhaustiveProgressFn& progress) {
  ExhaustiveResult result;
  Search s{options, {}, {}, 0, {}, {}, {}, {}};
  for (int p = 1; p <= kPositionCount; ++p) {
    if (options.positions & PositionBit(p)) s.bits.push_back(p - 1);
  }
  const int p = static_cast<int>(s.bits.size());
  const int k = options.k;
  const std::uint64_t total = SubsetCount(p, k);
  if (k < 1 || total == 0) {
    result.completed = true;
    return result;
  }
  const int origin =
      options.excluded_origin != 0 ? steps.StepIndexOfTarget(options.excluded_origin) : -1;
  s.cells.reserve(steps.main_masks().size());
  for (std::size_t i = 0; i < steps.main_masks().size(); ++i) {
    Cell c;
    c.main = steps.main_masks()[i];
    c.bonus = steps.bonus_masks()[i];
    c.step = static_cast<std::uint32_t>(i / kLanesPerStep);
    c.origin = static_cast<int>(c.step) == origin ? 1 : 0;
    // A sequence holding fewer than three target numbers among the positions never wins.
    if (std::popcount(c.main & options.positions) >= 3) s.cells.push_back(c);
  }
  s.prefix_length = std::min(k - 1, 2);
  s.tasks = PrefixTasks(p, k, s.prefix_length);

  unsigned threads = options.threads > 0 ? static_cast<unsigned>(options.threads)
                                         : std::max(1u, std::thread::hardware_concurrency());
  threads = std::min<unsigned>(threads, static_cast<unsigned>(s.tasks.size()));
  std::vector<Worker> workers;
  workers.reserve(threads);
  for (unsigned t = 0; t < threads; ++t) workers.emplace_back(s);

  std::mutex mutex;
  std::condition_variable finished_cv;
  unsigned finished = 0;
  std::vector<std::thread> pool;
  for (Worker& w : workers) {
    pool.emplace_back([&w, &mutex, &finished_cv, &finished] {
      w.Run();
      std::lock_guard lock(mutex);
      ++finished;
      finished_cv.notify_all();
    });
  }
  const auto began = std::chrono::steady_clock::now();
  {
    std::unique_lock lock(mutex);
    while (finished < threads) {
      finished_cv.wait_for(lock, std::chrono::milliseconds(100));
      if (!progress || finished == threads || s.stop) continue;
      ExhaustiveProgress report;
      report.done = std::min(s.done.load(), total);
      report.total = total;
      const double elapsed =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
      report.seconds_left = report.done > 0 ? elapsed * static_cast<double>(total - report.done) /
                                                  static_cast<double>(report.done)
                                            : 0.0;
      lock.unlock();
      const bool go_on = progress(report);
      lock.lock();
      if (!go_on) s.stop = true;
    }
  }
  for (std::thread& t : pool) t.join();

  for (Worker& w : workers) {
    TopHeap& heap = w.heap();
    while (!heap.empty()) {
      result.best.push_back(heap.top());
      heap.pop();
    }
  }
  std::sort(result.best.begin(), result.best.end(), RanksBefore);
  if (result.best.size() > static_cast<std::size_t>(std::max(options.top, 0))) {
    result.best.resize(static_cast<std::size_t>(options.top));
  }
  result.evaluated = s.done.load();
  result.completed = !s.stop.load();
  return result;
}

}  // namespace tallyroll
