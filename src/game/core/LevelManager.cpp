#include "game/core/LevelManager.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include "game/core/GameManager.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"

namespace {

float valueOf(const LevelManager::Fraction& f) { return static_cast<float>(f.num) / static_cast<float>(f.den); }

bool allIn(const std::vector<LevelManager::Fraction>& set, std::initializer_list<int> dens) {
    return std::all_of(set.begin(), set.end(), [&](const LevelManager::Fraction& f) {
        return std::find(dens.begin(), dens.end(), f.den) != dens.end();
    });
}

bool fitsDifficulty(const std::vector<LevelManager::Fraction>& s, const std::vector<int>& p,
                    LevelManager::DifficultyLevel difficulty) {
    using D = LevelManager::DifficultyLevel;
    switch (difficulty) {
        case D::Easy: return allIn(s, {p[0]});
        case D::Medium:
        case D::Hard: {
            const bool notAllFirst = std::any_of(s.begin(), s.end(), [&](const auto& f) { return f.den != p[0]; });
            const bool notAllSecond = std::any_of(s.begin(), s.end(), [&](const auto& f) { return f.den != p[1]; });
            return allIn(s, {p[0], p[1]}) && notAllFirst && notAllSecond;
        }
        case D::Legend:
            return allIn(s, {p[0], p[1], p[2]}) && !allIn(s, {p[0], p[1]}) && !allIn(s, {p[1], p[2]}) &&
                   !allIn(s, {p[2], p[0]});
    }
    return false;
}

using Fraction = LevelManager::Fraction;
using Dictionary = std::vector<std::pair<float, std::vector<Fraction>>>;

// A level's sets in the order of the plain enumeration (combinations of values in position order,
// each one's products of equivalents with the first value varying slowest, a set once per choice
// of denominators it fits), found depth first. A branch is cut once it can no longer reach the
// goal or fit the difficulty; cutting whole branches keeps the order of what is left.
class SetSearch {
public:
    SetSearch(const LevelManager::Level& level, float goal, const Dictionary& values,
              const std::vector<std::vector<int>>& choices, int distinct, std::vector<std::vector<Fraction>>& out)
        : level_(level),
          goal_(goal),
          values_(values),
          choices_(choices),
          distinct_(static_cast<std::size_t>(distinct)),
          out_(out) {
        least_.reserve(values_.size());
        for (const auto& entry : values_) least_.push_back(entry.first);
        most_ = least_;
        for (std::size_t k = least_.size(); k-- > 1;) {
            least_[k - 1] = std::min(least_[k - 1], least_[k]);
            most_[k - 1] = std::max(most_[k - 1], most_[k]);
        }
    }

    void run() {
        if (level_.NumberOfMachines < 0) return;
        machines_ = static_cast<std::size_t>(level_.NumberOfMachines);
        chosen_.assign(machines_, 0);
        set_.assign(machines_, Fraction{});
        chooseValue(0, 0, 0.0f);
    }

private:
    // `sum` and `count` more additions of `value`, in single precision. Rounding never reverses
    // an order, so this bounds every such sum of values at least (or at most) `value`.
    static float reach(float sum, float value, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) sum += value;
        return sum;
    }

    // Sums in single precision, value by value, as the game compares amounts: a combination
    // whose exact sum is the goal may miss it (1/3 + 1/3 + 2/3 is not 4/3 there).
    void chooseValue(std::size_t position, std::size_t from, float sum) {
        if (position == machines_) {
            if (sum == goal_) chooseWriting(0, 0);
            return;
        }
        const std::size_t left = machines_ - position;
        for (std::size_t k = from; k < values_.size(); ++k) {
            // The values from k on only narrow this range, so once the goal is out of it, it
            // stays out for every later k.
            if (reach(sum, least_[k], left) > goal_ || reach(sum, most_[k], left) < goal_) return;
            chosen_[position] = k;
            chooseValue(position + 1, k, sum + values_[k].first);
        }
    }

    // `used`: distinct denominators among the first `position` fractions. A kept set has exactly
    // n_elements of them (Easy: one), so a branch leaves once it has more or cannot get there.
    void chooseWriting(std::size_t position, std::size_t used) {
        if (position == machines_) return keep();
        const std::size_t after = machines_ - position - 1;
        const auto written = set_.begin() + static_cast<std::ptrdiff_t>(position);
        for (const Fraction& f : values_[chosen_[position]].second) {
            const bool fresh = std::none_of(set_.begin(), written, [&](const Fraction& g) { return g.den == f.den; });
            const std::size_t now = used + (fresh ? 1 : 0);
            if (now > distinct_ || now + after < distinct_) continue;
            set_[position] = f;
            chooseWriting(position + 1, now);
        }
    }

    // Whether a set fits a choice depends only on which denominators it uses: counted once each.
    void keep() {
        std::array<int, 3> dens{};  // in increasing order; the search keeps at most three
        std::size_t n = 0;
        for (const Fraction& f : set_) {
            std::size_t at = 0;
            while (at < n && dens[at] < f.den) ++at;
            if (at < n && dens[at] == f.den) continue;
            for (std::size_t j = n++; j > at; --j) dens[j] = dens[j - 1];
            dens[at] = f.den;
        }
        auto it = std::find_if(fits_.begin(), fits_.end(), [&](const auto& entry) { return entry.first == dens; });
        if (it == fits_.end()) {
            const auto times = std::count_if(choices_.begin(), choices_.end(),
                                             [&](const auto& p) { return fitsDifficulty(set_, p, level_.Difficulty); });
            it = fits_.insert(fits_.end(), {dens, static_cast<std::size_t>(times)});
        }
        for (std::size_t i = 0; i < it->second; ++i) out_.push_back(set_);
    }

    const LevelManager::Level& level_;
    const float goal_;
    const Dictionary& values_;
    const std::vector<std::vector<int>>& choices_;
    const std::size_t distinct_;
    std::vector<std::vector<Fraction>>& out_;
    std::size_t machines_ = 0;
    std::vector<float> least_, most_;  // the least and the most value from each value on
    std::vector<std::size_t> chosen_;  // the combination's values
    std::vector<Fraction> set_;        // the set being written
    std::vector<std::pair<std::array<int, 3>, std::size_t>> fits_;
};

}  // namespace

int LevelManager::MaxCommonDen(int num, int den) {
    while (den != 0) {
        const int rest = num % den;
        num = den;
        den = rest;
    }
    return num;
}

host::Generator<std::vector<int>> LevelManager::GetPermutations(std::vector<int> items, int count) {
    if (count < 1) co_return;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (count == 1) {
            std::vector<int> one(1, items[i]);  // no braced list: GCC 12 miscompiles it in a coroutine
            co_yield std::move(one);
            continue;
        }
        std::vector<int> rest(items.begin() + static_cast<std::ptrdiff_t>(i) + 1, items.end());
        for (const auto& r : GetPermutations(std::move(rest), count - 1)) {
            std::vector<int> chosen(1, items[i]);
            chosen.insert(chosen.end(), r.begin(), r.end());
            co_yield std::move(chosen);
        }
    }
}

std::vector<LevelManager::Fraction> LevelManager::GetIreducibleFractions(
    const std::vector<Fraction>& InitialFractions) {
    std::vector<Fraction> result;
    // Step one reads the level being built, which the only caller also passes in.
    const std::vector<Fraction>& levelFractions = computing_ ? computing_->LevelFractions : InitialFractions;
    for (const Fraction& f : levelFractions)
        if (MaxCommonDen(f.num, f.den) == 1) result.push_back(f);
    for (const Fraction& f : InitialFractions)
        for (int j = f.num; j < f.den; ++j)
            if (j != 0 && f.den % j > 0 && MaxCommonDen(j, f.den) == 1) result.push_back({j, f.den});
    return result;
}

void LevelManager::GetEquivalentFractions(const std::vector<Fraction>& FractList) {
    for (const Fraction& F : FractList) {
        std::vector<Fraction> E{F};
        std::vector<int> factorsUsed;
        for (const Fraction& G : FractList) {
            if (G.den % F.den == 0 && G.den != F.den) {
                const int m = G.den / F.den;
                if (std::find(factorsUsed.begin(), factorsUsed.end(), m) == factorsUsed.end())
                    E.push_back({m * F.num, m * F.den});
                factorsUsed.push_back(m);
            }
        }
        // A second insertion of a key is refused, as a map would; the table check rejects such data.
        const float key = valueOf(F);
        if (!EquivalentsOf(key)) equivalentsFractionsDictionary.emplace_back(key, std::move(E));
    }
}

const std::vector<LevelManager::Fraction>* LevelManager::EquivalentsOf(float key) const {
    for (const auto& [k, list] : equivalentsFractionsDictionary)
        if (k == key) return &list;
    return nullptr;
}

void LevelManager::ComputeInto(const Level& L, float goal, std::vector<std::vector<Fraction>>& out) {
    computing_ = &L;
    listDen.clear();
    for (const Fraction& f : L.LevelFractions) listDen.push_back(f.den);
    const int d = static_cast<int>(L.Difficulty);
    n_elements = d >= 3 ? 3 : (d == 1 || d == 2 ? 2 : 1);

    GetEquivalentFractions(GetIreducibleFractions(L.LevelFractions));
    std::vector<std::vector<int>> choices;
    for (auto& p : GetPermutations(listDen, n_elements)) choices.push_back(std::move(p));
    SetSearch(L, goal, equivalentsFractionsDictionary, choices, n_elements, out).run();
    computing_ = nullptr;
}

std::vector<std::vector<LevelManager::Fraction>> LevelManager::ComputeSets(const Level& L) {
    LevelManager scratch;
    std::vector<std::vector<Fraction>> sets;
    scratch.ComputeInto(L, valueOf(L.goal), sets);
    return sets;
}

void LevelManager::CreationStep() {
    if (instance && instance != this) {
        element().destroy();
        return;
    }
    if (!instance) {
        instance = this;
        host().keepAcrossScenes(element());
    }
    if (currentLevel <= 4) {
        if (currentLevel >= 0 && static_cast<std::size_t>(currentLevel) < level.size())
            _timeOrder = level[static_cast<std::size_t>(currentLevel)].timePerOrder;
    } else if (currentLevel == 5) {
        _timeOrder = timePerLevel;
    }
    selectedFractionsList = {};
    equivalentsFractionsDictionary = {};
    list_cmbs = {};
    if (currentLevel < 0 || static_cast<std::size_t>(currentLevel) >= level.size()) {
        host().log().error("LevelManager: level " + std::to_string(currentLevel) + " is not in the level table");
        return;
    }
    Level& L = level[static_cast<std::size_t>(currentLevel)];
    if (currentLevel == 5) {
        if (randomGoal >= 0 && static_cast<std::size_t>(randomGoal) < variableGoal.size())
            L.goal = variableGoal[static_cast<std::size_t>(randomGoal)];
        else
            host().log().error("LevelManager: variable goal " + std::to_string(randomGoal) + " is not in the table");
    }
    goalValue = valueOf(L.goal);
    n_machines = L.NumberOfMachines;
}

void LevelManager::FirstFrameStep() {
    if (instance != this) return;
    if (currentLevel >= 0 && static_cast<std::size_t>(currentLevel) < level.size())
        ComputeInto(level[static_cast<std::size_t>(currentLevel)], goalValue, selectedFractionsList);
    OnFractionSelection.raise();
    changeTimePerLevel.raise();
}

void LevelManager::RebuildSets() {
    LevelManager* manager = instance;
    if (!manager || currentLevel < 0 || static_cast<std::size_t>(currentLevel) >= manager->level.size()) return;
    selectedFractionsList = {};
    manager->equivalentsFractionsDictionary = {};
    manager->list_cmbs = {};
    manager->ComputeInto(manager->level[static_cast<std::size_t>(currentLevel)], goalValue, selectedFractionsList);
}

void LevelManager::onCreate() { CreationStep(); }

void LevelManager::onStart() { FirstFrameStep(); }

void LevelManager::onEnable() {
    join(GameManager::OnRestartLevel, [this] { CreationStep(); });
    join(GameManager::OnRestartLevel, [this] { FirstFrameStep(); });
}

void LevelManager::onDisable() { leaveAll(); }

void LevelManager::onDestroy() {
    if (instance == this) instance = nullptr;
}
