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

#include "scoring/exhaustive_planes.h"

namespace tallyroll {
namespace {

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
  SearchPlanes planes;
  int prefix_length = 0;                  // positions fixed by a task
  std::vector<std::array<int, 2>> tasks;  // indices into `bits`
  std::atomic<std::size_t> next_task{0};
  std::atomic<std::uint64_t> done{0};
  std::atomic<bool> stop{false};
};

// A depth-first walk over the subsets of one task's prefix. Every depth keeps the bit-sliced
// hit counters of all lanes with the positions chosen so far; the last position is scored for
// every candidate at once from the lanes with exactly two hits. Aligned to a cache line, so
// that the counters one thread writes share no line with another's.
class alignas(64) Worker {
 public:
  explicit Worker(Search& s)
      : s_(s),
        k_(s.options.k),
        p_(static_cast<int>(s.bits.size())),
        words_(s.planes.words),
        counts_(static_cast<std::size_t>(k_ + 1) * 4 * words_, 0),
        two_hits_(words_, 0) {}

  void Run() {
    while (!s_.stop.load(std::memory_order_relaxed)) {
      const std::size_t t = s_.next_task.fetch_add(1, std::memory_order_relaxed);
      if (t >= s_.tasks.size()) break;
      PositionMask mask = 0;
      int depth = 0;
      int next = 0;
      for (; depth < s_.prefix_length; ++depth) {
        const int index = s_.tasks[t][depth];
        Extend(depth, index);
        mask |= PositionMask{1} << s_.bits[index];
        next = index + 1;
      }
      Descend(depth, next, mask);
    }
    Flush();
  }

  TopHeap& heap() { return heap_; }

 private:
  LaneCounters Level(int depth) {
    std::uint64_t* base = &counts_[static_cast<std::size_t>(depth) * 4 * words_];
    return {base, base + words_, base + 2 * words_, base + 3 * words_};
  }

  // The counters of depth + 1: those of `depth` with position `index` chosen.
  void Extend(int depth, int index) {
    AddPosition(Level(depth), Level(depth + 1), s_.planes.main(index), s_.planes.bonus(index),
                words_);
  }

  void Descend(int depth, int next, PositionMask mask) {
    if (s_.stop.load(std::memory_order_relaxed)) return;
    if (depth == k_ - 1) {
      ScoreLastPositions(depth, next, mask);
      pending_ += static_cast<std::uint64_t>(p_ - next);
      if (pending_ >= 65536) Flush();
      return;
    }
    for (int i = next; i <= p_ - (k_ - depth); ++i) {
      Extend(depth, i);
      Descend(depth + 1, i + 1, mask | PositionMask{1} << s_.bits[i]);
    }
  }

  // Every last position after `depth` chosen ones. A lane wins with the last position when it
  // has three hits already, or two and the last position holds a main number; so the units
  // need one AND and popcount per word, and the grade draws are worked out only for a
  // selection that can still enter the best N.
  void ScoreLastPositions(int depth, int next, PositionMask mask) {
    const LaneCounters level = Level(depth);
    const int base = SplitLanes(level, s_.planes, two_hits_.data());
    const auto top = static_cast<std::size_t>(s_.options.top);
    for (int i = next; i < p_; ++i) {
      const std::uint64_t* main = s_.planes.main(i);
      const int units = base + CountNewWins(two_hits_.data(), main, level, s_.planes);
      if (heap_.size() >= top && (top == 0 || units < heap_.top().totals.total_units)) continue;
      const int draws = GradeDrawsWith(level, main, s_.planes.bonus(i), s_.planes);
      Offer({mask | PositionMask{1} << s_.bits[i], {units, draws}});
    }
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
  const std::size_t words_;
  std::vector<std::uint64_t> counts_;  // LaneCounters of depths 0..k, four planes each
  std::vector<std::uint64_t> two_hits_;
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
  s.planes = SearchPlanes(steps, s.bits, origin);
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
