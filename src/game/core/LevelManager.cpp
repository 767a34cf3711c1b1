#include "game/core/LevelManager.hpp"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "game/core/ExtensionMethods.hpp"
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
    std::vector<float> keys;
    for (const auto& entry : equivalentsFractionsDictionary) keys.push_back(entry.first);

    // The choices are the same for every product: enumerated once, not once per product.
    std::vector<std::vector<int>> choices;
    for (auto& p : GetPermutations(listDen, n_elements)) choices.push_back(std::move(p));

    for (const auto& c : GenerateCombinations(std::move(keys), L.NumberOfMachines)) {
        float sum = 0.0f;
        for (float v : c) sum += v;
        if (sum != goal) continue;
        list_cmbs.clear();
        for (float v : c) list_cmbs.push_back(*EquivalentsOf(v));
        for (const auto& s : ExtensionMethods::CartesianProduct(list_cmbs)) {
            for (const auto& p : choices)
                if (fitsDifficulty(s, p, L.Difficulty)) out.push_back(s);
        }
    }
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
