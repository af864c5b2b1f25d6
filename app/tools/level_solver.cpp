#include "app/tools/level_solver.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include <sys/wait.h>
#include <unistd.h>

#include "app/scenario_context.h"
#include "app/tools/level_check.h"
#include "app/tools/runner_solver.h"
#include "app/tools/widest_run.h"
#include "app/scenario_registry.h"
#include "app/tools/fork_pool.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "game/grapple/grapple_shooter.h"
#include "game/level/level_manager.h"
#include "game/targets/enemy.h"

namespace app {

namespace {

constexpr float kGrid = 0.5f;
// Directions played after one replay of a prefix; each job is a prefix and one such chunk.
constexpr int kChunk = 24;
constexpr float kDragLength = 150;
// Drags start in the middle of the screen.
constexpr int kDragStartX = kRecordingScreenWidth / 2, kDragStartY = kRecordingScreenHeight / 2;

void AddPosition(std::string& key, engine::Vec3 p, float grid) {
  for (float v : {p.x, p.y})
    key += std::to_string(static_cast<long>(std::lround(v / grid))) + ",";
}

// The state a throw left the level in, as text: equal keys play on alike. What counts: where
// the player hangs, which objects are active (keys taken, gates open), which enemies are down
// and, roughly, where the standing ones are. Where a fallen body's limbs lie does not.
std::string StateKey() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  GrappleShooter* s = GrappleShooter::Instance();
  if (!e || !s || !s->moveTarget) return {};
  std::string key;
  AddPosition(key, s->moveTarget->transform().position(), kGrid);
  key += "|";
  for (auto& o : e->objects()) {
    if (!o->inWorld() || o->destroyed()) continue;
    key += o->activeInHierarchy() ? '1' : '0';
    if (const Enemy* enemy = o->GetComponent<Enemy>(); enemy && o->activeInHierarchy()) {
      key += enemy->IsDead() ? "d" : "a";
      if (!enemy->IsDead()) AddPosition(key, o->transform().position(), 2 * kGrid);
    }
  }
  return key;
}

struct Outcome {
  bool won = false, dead = false;
  std::string key;
};

nlohmann::json Encode(const Outcome& o) { return {{"won", o.won}, {"dead", o.dead}, {"key", o.key}}; }

Outcome Decode(const nlohmann::json& j) {
  Outcome o;
  if (!j.is_object()) {
    o.dead = true;
    return o;
  }
  o.won = j.value("won", false);
  o.dead = j.value("dead", true);
  o.key = j.value("key", "");
  return o;
}

bool Won() {
  GrappleShooter* s = GrappleShooter::Instance();
  return s && !s->IsPlaying() && s->finishLine && s->origin &&
         s->origin->transform().position().x > s->finishLine->transform().position().x;
}

bool Lost() {
  LevelManager* lm = LevelManager::Instance();
  return lm && lm->losePanel && lm->losePanel->activeSelf();
}

// In a forked copy of the game as the prefix left it: one more drag, then its outcome.
Outcome Branch(ScenarioContext& ctx, const nlohmann::json& drag) {
  Outcome o;
  const ScenarioRegistry& reg = ScenarioRegistry::Get();
  std::string err;
  if (!reg.FindStep("drag")->run(drag, ctx, err) || !reg.FindStep("settle")->run({{"do", "settle"}}, ctx, err)) {
    o.dead = !Won();
    o.won = !o.dead;
    return o;
  }
  o.won = Won();
  o.key = StateKey();
  o.dead = !o.won && (Lost() || o.key.empty());
  return o;
}

std::string ReadAll(int fd) {
  std::string out;
  char buf[8192];
  for (;;) {
    ssize_t r = read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    out.append(buf, static_cast<size_t>(r));
  }
  return out;
}

// Plays `prefix` once, then each of `drags` from where it left the game, each in a forked
// copy so that none sees another's throw. The outcomes come back in the order of `drags`.
// With `stopAtWin` the list ends at the first win.
nlohmann::json PlayBranches(const std::filesystem::path& root, int level, const std::vector<nlohmann::json>& prefix,
                            const std::vector<nlohmann::json>& drags, bool stopAtWin) {
  nlohmann::json outcomes = nlohmann::json::array();
  LevelDemo demo(root);
  std::string err;
  if (!demo.LoadRecording(level, LevelSolver::Recording(prefix), err, LevelDemo::Line::Win, false, true)) return outcomes;
  demo.Play({}, [&](ScenarioContext& ctx) {
    for (const auto& d : drags) {
      int fds[2];
      if (pipe(fds) != 0) break;
      std::fflush(nullptr);
      pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        std::string text = Encode(Branch(ctx, d)).dump();
        for (size_t off = 0; off < text.size();) {
          ssize_t w = write(fds[1], text.data() + off, text.size() - off);
          if (w <= 0 && errno != EINTR) break;
          if (w > 0) off += static_cast<size_t>(w);
        }
        _exit(0);
      }
      close(fds[1]);
      if (pid < 0) {
        close(fds[0]);
        break;
      }
      std::string text = ReadAll(fds[0]);
      close(fds[0]);
      waitpid(pid, nullptr, 0);
      outcomes.push_back(nlohmann::json::parse(text, nullptr, false));
      if (stopAtWin && Decode(outcomes.back()).won) break;
    }
  });
  return outcomes;
}

// A win found from the quick start must also win from the game's start, as stored.
bool Verified(const std::filesystem::path& root, int level, const std::vector<nlohmann::json>& drags) {
  LevelDemo demo(root);
  std::string err;
  return demo.LoadRecording(level, LevelSolver::Recording(drags), err) && demo.Play().ok;
}

struct Node {
  std::vector<nlohmann::json> drags;
  std::vector<int> firsts;  // first-throw directions that reach this state
};

}  // namespace

nlohmann::json LevelSolver::Drag(int i, int n) {
  double a = 2 * std::numbers::pi * i / n;
  int x = static_cast<int>(std::lround(kDragStartX + kDragLength * std::cos(a)));
  int y = static_cast<int>(std::lround(kDragStartY + kDragLength * std::sin(a)));
  return {{"do", "drag"}, {"from", {kDragStartX, kDragStartY}}, {"to", {x, y}}, {"frames", 10}};
}

nlohmann::json LevelSolver::Recording(const std::vector<nlohmann::json>& drags) {
  nlohmann::json steps = nlohmann::json::array();
  steps.push_back({{"do", "wait"}, {"seconds", 0.5}});
  for (auto& d : drags) {
    steps.push_back(d);
    steps.push_back({{"do", "settle"}});
  }
  return {{"screen", {kRecordingScreenWidth, kRecordingScreenHeight}}, {"steps", steps}};
}

SolveResult LevelSolver::Solve(int level, const SolveOptions& opt,
                               const std::function<void(const SolveProgress&)>& progress) const {
  SolveResult result;
  engine::Log::SetStderr(false);
  LevelDemo probe(root_);
  std::string err;
  if (probe.ScenePath(level, err).empty()) {
    result.error = err;
    return result;
  }
  const std::filesystem::path root = probe.assetsRoot();
  bool runner = opt.runner.value_or(false);
  if (!opt.runner) LevelCheck(root).CheckStructure(level, &runner);
  if (runner) {
    result = RunnerSolver(root).Solve(level, opt, progress);
    result.runner = true;
    return result;
  }
  ForkPool pool(opt.workers);
  std::vector<Node> frontier{Node{}};
  std::map<std::string, size_t> seen;  // state key -> index in the frontier that found it
  std::vector<bool> firstWins(static_cast<size_t>(opt.directions), false);
  const int n = opt.directions;
  const int chunks = (n + kChunk - 1) / kChunk;

  for (int depth = 1; depth <= opt.throws && !frontier.empty(); ++depth) {
    const bool last = depth == opt.throws;
    // On the first throw every direction is a first throw of its own, so every game counts.
    const bool quick = last && depth > 1 && !opt.exhaustive;
    const int nodes = static_cast<int>(frontier.size());
    const int total = nodes * n;
    std::vector<Outcome> results(static_cast<size_t>(total), Outcome{false, true, {}});
    std::vector<bool> played(static_cast<size_t>(total), false);
    enum class Chunk { NotRun, Partial, Done };
    std::vector<Chunk> chunkState(static_cast<size_t>(nodes * chunks), Chunk::NotRun);
    std::vector<bool> nodeWins(static_cast<size_t>(nodes), false);
    int lowestWinner = nodes;  // the lowest position known to win on this throw
    auto firstsOf = [&](int game) {
      return depth == 1 ? std::vector<int>{game % n} : frontier[static_cast<size_t>(game / n)].firsts;
    };
    // Whether what is left of a position's games can change neither the answer nor the figure:
    // the answer is the lowest winning position, so only positions above a known winner (or
    // any, once the answer is known) are cut short, and then only when they are known to win
    // or every first throw leading to them already counts.
    auto settled = [&](int node) {
      if (!(result.solved || opt.difficultyOnly || node > lowestWinner)) return false;
      if (nodeWins[static_cast<size_t>(node)]) return true;
      for (int f : frontier[static_cast<size_t>(node)].firsts)
        if (!firstWins[static_cast<size_t>(f)]) return false;
      return true;
    };
    auto record = [&](int job, const std::string& text) {
      auto list = nlohmann::json::parse(text, nullptr, false);
      const int node = job / chunks, first = (job % chunks) * kChunk, size = std::min(kChunk, n - first);
      chunkState[static_cast<size_t>(job)] = Chunk::Done;
      if (!list.is_array()) return;
      if (static_cast<int>(list.size()) < size) chunkState[static_cast<size_t>(job)] = Chunk::Partial;
      for (size_t k = 0; k < list.size() && static_cast<int>(k) < size; ++k) {
        const int game = node * n + first + static_cast<int>(k);
        results[static_cast<size_t>(game)] = Decode(list[k]);
        played[static_cast<size_t>(game)] = true;
        if (!results[static_cast<size_t>(game)].won) continue;
        nodeWins[static_cast<size_t>(node)] = true;
        lowestWinner = std::min(lowestWinner, node);
        for (int f : firstsOf(game)) firstWins[static_cast<size_t>(f)] = true;
      }
    };
    SolveProgress p{depth, opt.throws, 0, total};
    auto run = [&](const std::vector<int>& jobs, bool cut) {
      ForkPool::Hooks hooks;
      hooks.progress = [&](int done) {
        p.done = static_cast<int>(static_cast<long>(total) * done / static_cast<long>(jobs.size()));
        if (progress) progress(p);
      };
      if (cut) hooks.skip = [&](int k) { return settled(jobs[static_cast<size_t>(k)] / chunks); };
      hooks.result = [&](int k, const std::string& text) { record(jobs[static_cast<size_t>(k)], text); };
      auto out = pool.Map(
          static_cast<int>(jobs.size()),
          [&](int k) {
            const int job = jobs[static_cast<size_t>(k)];
            const Node& node = frontier[static_cast<size_t>(job / chunks)];
            std::vector<nlohmann::json> drags;
            for (int d = (job % chunks) * kChunk; d < std::min(n, (job % chunks + 1) * kChunk); ++d)
              drags.push_back(Drag(d, n));
            return PlayBranches(root, level, node.drags, drags, cut).dump();
          },
          hooks);
      for (size_t k = 0; k < out.size(); ++k)
        if (out[k].failed) chunkState[static_cast<size_t>(jobs[k])] = Chunk::Done;  // lost: counts as dead
    };
    if (progress) progress(p);
    std::vector<int> all(static_cast<size_t>(nodes * chunks));
    for (size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
    run(all, quick);

    // The answer: the lowest winning position, all its directions known.
    for (int node = 0; node < nodes && !result.solved && !opt.difficultyOnly; ++node) {
      std::vector<int> rest;
      for (int c = 0; c < chunks; ++c)
        if (chunkState[static_cast<size_t>(node * chunks + c)] != Chunk::Done) rest.push_back(node * chunks + c);
      const bool unknown = std::any_of(rest.begin(), rest.end(), [&](int job) {
        return chunkState[static_cast<size_t>(job)] == Chunk::NotRun;
      });
      if (!nodeWins[static_cast<size_t>(node)] && !unknown) continue;
      if (!rest.empty()) run(rest, false);
      const Node& parent = frontier[static_cast<size_t>(node)];
      const int base = node * n;
      std::vector<bool> won(static_cast<size_t>(n));
      for (int d = 0; d < n; ++d) won[static_cast<size_t>(d)] = results[static_cast<size_t>(base + d)].won;
      // The middle of the widest winning run first; should it not replay, the winners in order.
      const int best = MiddleOfWidestRun(won);
      if (best < 0) continue;
      std::vector<int> tries{best};
      for (int d = 0; d < n; ++d)
        if (won[static_cast<size_t>(d)] && d != best) tries.push_back(d);
      for (int d : tries) {
        std::vector<nlohmann::json> drags = parent.drags;
        drags.push_back(Drag(d, n));
        if (Verified(root, level, drags)) {
          result.solved = true;
          result.throws = depth;
          result.recording = Recording(drags);
          break;
        }
      }
    }
    if (opt.difficultyOnly && !result.solved && lowestWinner < nodes) {
      result.solved = true;
      result.throws = depth;
    }

    int wins = 0, games = 0;
    for (int j = 0; j < total; ++j) {
      games += played[static_cast<size_t>(j)];
      wins += played[static_cast<size_t>(j)] && results[static_cast<size_t>(j)].won;
    }
    result.runs += games;
    std::string line = "throw " + std::to_string(depth) + ": " + std::to_string(games) + " games, " +
                       std::to_string(wins) + " won";
    if (last) {
      result.log.push_back(line);
      break;
    }
    std::vector<Node> next;
    std::map<std::string, size_t> nextIndex;
    for (int j = 0; j < total; ++j) {
      const Outcome& o = results[static_cast<size_t>(j)];
      if (o.won || o.dead || seen.count(o.key)) continue;
      std::vector<int> firsts = firstsOf(j);
      auto it = nextIndex.find(o.key);
      if (it != nextIndex.end()) {
        auto& f = next[it->second].firsts;
        f.insert(f.end(), firsts.begin(), firsts.end());
        continue;
      }
      nextIndex[o.key] = next.size();
      std::vector<nlohmann::json> drags = frontier[static_cast<size_t>(j / n)].drags;
      drags.push_back(Drag(j % n, n));
      next.push_back({drags, firsts});
    }
    for (auto& [k, i] : nextIndex) seen[k] = i;
    for (auto& node : next) {
      std::sort(node.firsts.begin(), node.firsts.end());
      node.firsts.erase(std::unique(node.firsts.begin(), node.firsts.end()), node.firsts.end());
    }
    result.log.push_back(line + ", " + std::to_string(next.size()) + " new positions");
    // Past the shortest win only the difficulty figure needs more throws; it does, up to the limit.
    frontier = std::move(next);
  }
  int winning = 0;
  for (bool w : firstWins) winning += w;
  result.difficulty = static_cast<double>(winning) / n;
  if (!result.solved) result.error = "no win within " + std::to_string(opt.throws) + " throws";
  return result;
}

}  // namespace app
