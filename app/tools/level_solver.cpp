#include "app/tools/level_solver.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include <sys/wait.h>
#include <unistd.h>

#include "app/scenario_context.h"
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
constexpr int kDragStartX = 270, kDragStartY = 480;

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
nlohmann::json PlayBranches(const std::filesystem::path& root, int level, const std::vector<nlohmann::json>& prefix,
                            const std::vector<nlohmann::json>& drags) {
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
  return {{"screen", {540, 960}}, {"steps", steps}};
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
  ForkPool pool(opt.workers);
  std::vector<Node> frontier{Node{}};
  std::map<std::string, size_t> seen;  // state key -> index in the frontier that found it
  std::vector<bool> firstWins(static_cast<size_t>(opt.directions), false);
  const int n = opt.directions;

  for (int depth = 1; depth <= opt.throws && !frontier.empty(); ++depth) {
    const int total = static_cast<int>(frontier.size()) * n;
    const int chunks = (n + kChunk - 1) / kChunk;
    SolveProgress p{depth, opt.throws, 0, total};
    if (progress) progress(p);
    auto chunkResults = pool.Map(
        static_cast<int>(frontier.size()) * chunks,
        [&](int job) {
          const Node& node = frontier[static_cast<size_t>(job / chunks)];
          std::vector<nlohmann::json> drags;
          for (int d = (job % chunks) * kChunk; d < std::min(n, (job % chunks + 1) * kChunk); ++d)
            drags.push_back(Drag(d, n));
          return PlayBranches(root, level, node.drags, drags).dump();
        },
        [&](int done) {
          p.done = std::min(total, done * kChunk);
          if (progress) progress(p);
        });
    std::vector<Outcome> results(static_cast<size_t>(total), Outcome{false, true, {}});
    for (size_t job = 0; job < chunkResults.size(); ++job) {
      if (chunkResults[job].failed) continue;
      auto list = nlohmann::json::parse(chunkResults[job].text, nullptr, false);
      if (!list.is_array()) continue;
      const int node = static_cast<int>(job) / chunks, first = (static_cast<int>(job) % chunks) * kChunk;
      for (size_t k = 0; k < list.size() && first + static_cast<int>(k) < n; ++k)
        results[static_cast<size_t>(node * n + first + static_cast<int>(k))] = Decode(list[k]);
    }
    result.runs += total;
    std::vector<Node> next;
    std::map<std::string, size_t> nextIndex;
    int wins = 0;
    for (int j = 0; j < total; ++j) {
      const Node& parent = frontier[static_cast<size_t>(j / n)];
      std::vector<int> firsts = depth == 1 ? std::vector<int>{j % n} : parent.firsts;
      const Outcome& o = results[static_cast<size_t>(j)];
      if (o.won) {
        ++wins;
        for (int f : firsts) firstWins[static_cast<size_t>(f)] = true;
        if (!result.solved) {
          // The middle of this parent's widest run of winning directions: a drag at the edge of
          // a window may miss once the arithmetic differs slightly (another compiler or build).
          const int base = j - j % n;
          int best = j % n, bestLen = 0;
          for (int d = 0; d < n;) {
            if (!results[static_cast<size_t>(base + d)].won) {
              ++d;
              continue;
            }
            int e = d;
            while (e < n && results[static_cast<size_t>(base + e)].won) ++e;
            if (e - d > bestLen) best = (d + e - 1) / 2, bestLen = e - d;
            d = e;
          }
          for (int d : {best, j % n}) {
            std::vector<nlohmann::json> drags = parent.drags;
            drags.push_back(Drag(d, n));
            if (!result.solved && Verified(root, level, drags)) {
              result.solved = true;
              result.throws = depth;
              result.recording = Recording(drags);
            }
          }
        }
        continue;
      }
      if (o.dead || seen.count(o.key)) continue;
      auto it = nextIndex.find(o.key);
      if (it != nextIndex.end()) {
        auto& f = next[it->second].firsts;
        f.insert(f.end(), firsts.begin(), firsts.end());
        continue;
      }
      nextIndex[o.key] = next.size();
      std::vector<nlohmann::json> drags = parent.drags;
      drags.push_back(Drag(j % n, n));
      next.push_back({drags, firsts});
    }
    for (auto& [k, i] : nextIndex) seen[k] = i;
    for (auto& node : next) {
      std::sort(node.firsts.begin(), node.firsts.end());
      node.firsts.erase(std::unique(node.firsts.begin(), node.firsts.end()), node.firsts.end());
    }
    result.log.push_back("throw " + std::to_string(depth) + ": " + std::to_string(total) + " games, " +
                         std::to_string(wins) + " won, " + std::to_string(next.size()) + " new positions");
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
