/*
 * Keeps one review of the last wrong order and draws it on the restart screen. The review is taken
 * when the wrong order is announced and drawn when the backgrounds are called up, so the first
 * event has to come before the second. A clock running out drops the review and shows the clock
 * view, and a restart drops it too. Explain fills one row per flavour and then the glass, all from
 * that stored review.
 */
#include "game/flow/OrderExplanation.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

#include "game/core/Fractions.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SliderSteps.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/Element.hpp"
#include "host/Image.hpp"
#include "host/Text.hpp"

namespace {

void show(host::Element* e, bool on) {
    if (e) e->setActive(on);
}

void write(host::Text* label, std::string text) {
    if (label) label->setText(std::move(text));
}

// Stretches `e` along `bar` from the share `from` to the share `to` of its width.
void spanAlong(host::Element* e, const host::Element& bar, float from, float to) {
    if (!e) return;
    const float width = bar.size().x;
    // Positions count from the bar's centre, hence the half taken off. On a bar 200 wide, a span
    // from 0.5 to 0.75 is centred at 25 and is 50 wide.
    e->setLocalPosition({((from + to) / 2 - 0.5f) * width, 0});
    e->setSize({(to - from) * width, bar.size().y});
    e->setActive(true);
}

// Picks the smallest glass that holds the goal: 1 gives index 0, 1.5 gives 1, and anything above 2
// gives the last.
std::size_t glassFor(float goal) { return goal <= 1.0f ? 0 : goal <= 2.0f ? 1 : 2; }

}  // namespace

void OrderExplanation::onEnable() {
    join(GameManager::WrongOrder, [this] { Record(); });
    join(UIcontroller::activeBackgrounds, [this] { Explain(); });
    join(Timer::timeOut, [this] { TimeUp(); });
    join(PauseMenu::finishTheTime, [this] { Forget(); });
}

void OrderExplanation::onDisable() { leaveAll(); }

void OrderExplanation::Record() {
    // The order is still whole here: its set goes only with a right order, its amounts when the
    // glass has finished.
    review_ = OrderReview::OfCurrentOrder();
    const OrderReview::Flavour* first = review_ ? review_->FirstWrong() : nullptr;
    // With no wrong flavour, or no review, the text is emptied so that an earlier hint does not
    // linger beside the boss.
    write(bossHint, first ? OrderReview::Hint(*first, GameManager::Language) : std::string());
}

void OrderExplanation::Explain() {
    // A wrong order whose set could not be read is not told at all, rather than told wrong.
    show(view, review_.has_value());
    // An earlier attempt may have ended on the clock, so its view is put away even when there is
    // no review to show.
    show(timeUp, false);
    if (!review_) return;
    const LanguageManager& texts = GameManager::Language;
    write(askedHeader, texts.Asked);
    write(pouredHeader, texts.Poured);
    // Rows beyond the order's flavours are hidden, as they may still be showing a longer order.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool used = i < review_->flavours.size();
        show(rows[i].row, used);
        if (used) ShowRow(rows[i], review_->flavours[i]);
    }
    ShowGlass();
}

void OrderExplanation::TimeUp() {
    // A review left from an earlier wrong order must not be told for an attempt that ended on the
    // clock.
    review_.reset();
    show(view, false);
    show(timeUp, true);
}

void OrderExplanation::Forget() { review_.reset(); }

void OrderExplanation::ShowRow(const Row& row, const OrderReview::Flavour& flavour) const {
    const std::string asked = Fractions::Text(flavour.asked.num, flavour.asked.den);
    // The amount the order hid is told now, beside its question mark.
    write(row.asked, flavour.hidden ? "? = " + asked : asked);
    write(row.poured, Fractions::Text(flavour.pouredParts, flavour.grid));
    write(row.hint, OrderReview::Hint(flavour, GameManager::Language));
    const bool right = flavour.verdict == OrderReview::Verdict::JustRight;
    show(row.right, right);
    show(row.wrong, !right);
    // The texts and marks above need no bar; everything below is measured against it.
    if (!row.bar) return;

    const float askedShare = static_cast<float>(flavour.askedParts) / static_cast<float>(flavour.grid);
    // The drawn share stays within the box even if more than a whole litre was poured, while the
    // text above still gives the poured parts unclamped.
    const float pouredShare = std::clamp(flavour.poured, 0.0f, 1.0f);
    if (row.fill) row.fill->setFillAmount(pouredShare);
    if (row.ticks) {
        std::vector<float> along;
        // Both ends get a tick, so a grid of 4 gives five: 0, 0.25, 0.5, 0.75 and 1.
        for (int k = 0; k <= flavour.grid; ++k)
            along.push_back(static_cast<float>(k) / static_cast<float>(flavour.grid));
        SliderSteps::PlaceTicks(*row.ticks, along, flavour.grid, tick);
    }
    if (row.askedMark) row.askedMark->setLocalPosition({(askedShare - 0.5f) * row.bar->size().x, 0});
    // Rows are reused from order to order, so both marks are cleared before at most one is shown.
    show(row.over, false);
    show(row.gap, false);
    // Asked 0.5 and poured 0.75 marks the stretch between them as over; poured 0.25 instead marks
    // 0.25 to 0.5 as the gap.
    if (flavour.verdict == OrderReview::Verdict::TooMuch) spanAlong(row.over, *row.bar, askedShare, pouredShare);
    if (flavour.verdict == OrderReview::Verdict::TooLittle) spanAlong(row.gap, *row.bar, pouredShare, askedShare);
}

void OrderExplanation::ShowGlass() const {
    // Needs a stored review, which Explain has checked before calling.
    const std::size_t chosen = glassFor(review_->goal);
    for (std::size_t g = 0; g < glasses.size(); ++g) show(glasses[g].glass, g == chosen);
    const Glass& glass = glasses[chosen];
    // Each layer stands on the ones below it, as the glass filled at the machines.
    float total = 0;
    // In a glass marked for 2 litres, pours of 0.5 and 1 fill their layers to 0.25 and 0.75.
    // Layers without a flavour are emptied.
    for (std::size_t f = 0; f < glass.layers.size(); ++f) {
        if (f < review_->flavours.size()) total += review_->flavours[f].poured;
        if (glass.layers[f])
            glass.layers[f]->setFillAmount(f < review_->flavours.size() ? total / static_cast<float>(glass.marks.litres)
                                                                        : 0);
    }
    const int parts = review_->OrderedParts();
    glass.marks.MarkParts(parts);
    glass.marks.ShowGoal(review_->goal);
    glass.marks.ShowPoured(review_->Poured(), review_->goal, parts);
}
