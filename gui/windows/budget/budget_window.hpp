// The budget window: the treasury, the thirteen sliders of taxes, tariff and spending, the money
// lines that preview a slider while it moves, the detail texts and the two loan dialogs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "commands/economy.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/line_graph.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/templates/piechart.hpp"

namespace ui {

// The terms the money lines sum; the sliders report the scale of theirs.
inline constexpr int32_t budget_category_count = 19;
enum class budget_category : uint8_t {
	poor_tax, middle_tax, rich_tax, land_spending, naval_spending, construction_spending, education, administration,
	social_spending, military, tariffs, domestic_investment, unused, overseas_maintenance, stockpile_filling,
	diplomatic_balance, loan_interest, subsidies, gold_income
};
// A slider's term and the factor its position gives it.
struct budget_scale_change {
	budget_category category = budget_category::unused;
	float scale = 1.0f;
};

// The day's figure of a term at the nation's full setting (the slider's scale makes it the previewed
// one): every term is paid in proportion to its setting, as the day pays it.
float budget_term(sys::state const& state, dcon::nation_id n, budget_category category);

// One slider's constants.
struct budget_slider_kind {
	std::string_view name;
	int8_t command::budget_settings_data::*byte;
	int8_t (*setting)(sys::state const& state, dcon::nation_id n); // the nation's current byte
	budget_category category;
	bool limited;
	uint8_t min_value; // national values of the limits, when limited
	uint8_t max_value;
	bool tariff;
};
// The slider kind of a GUI name; null for another name.
budget_slider_kind const* budget_slider_kind_of(std::string_view name) noexcept;

class budget_slider : public scrollbar {
public:
	budget_slider_kind const* kind = nullptr;

	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	void on_update(sys::state& state) override;
	void on_drag_end(sys::state& state) override;
	void on_value_change(sys::state& state, int32_t value) override;

	// The nation's setting, in percent.
	int32_t current_setting(sys::state const& state) const;
	// The setting the thumb shows: the raw value over the step.
	int32_t shown_value() const noexcept;
	// The limits of the nation's modifiers, in percent; false for a slider without them.
	bool limits(sys::state const& state, int32_t& lower, int32_t& upper) const;

private:
	void post(sys::state& state);
};

// A money line: the sum of its terms, each scaled as its slider says.
struct budget_line_kind {
	std::string_view name;
	std::array<int8_t, budget_category_count> signs; // +1 added, -1 subtracted, 0 not in the line
	bool expense;
};
class budget_scaled_text : public single_color_text {
public:
	budget_line_kind const* kind = nullptr;
	std::array<float, budget_category_count> values{};
	std::array<float, budget_category_count> scales{};

	budget_scaled_text() {
		scales.fill(1.0f);
		color = text::text_colour::black;
	}
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;

	// The line's sum of scaled terms, as shown (an expense line's terms are negated).
	float sum() const noexcept;
	void recompute(sys::state& state);
};

// ---- single texts ----

class budget_tariff_percent_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
};
class domestic_investment_value_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class overseas_maintenance_value_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class gold_income_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class subsidies_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class diplomatic_balance_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class administrative_efficiency_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// ---- pop lists and needs charts ----

// The five levels of needs the nation's pops of a type reach, by people: none, some life needs, life
// needs, everyday needs, luxury needs; and their sum.
struct strata_needs {
	std::array<float, 5> buckets{};
	float total = 0.0f;
};
strata_needs count_strata_needs(sys::state const& state, dcon::nation_id n, dcon::pop_type_id t);

class budget_pop_icon : public image {
public:
	dcon::pop_type_id type;
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	// How the nation's pops of the type live.
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class budget_pop_row : public window {
public:
	budget_pop_icon* icon = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
// The pop types one slider taxes (a strata) or pays (a needs income type).
struct budget_pop_list_kind {
	std::string_view name;
	int8_t strata;      // -1: listed by income type
	uint8_t income_type; // when not by strata
	std::string_view row;
};
class budget_pop_list : public overlapping_box<dcon::pop_type_id, budget_pop_row> {
public:
	budget_pop_list_kind const* kind = nullptr;
	std::string_view subelement_name(sys::state& state) override;
	void update_subelement(sys::state& state, budget_pop_row& sub, dcon::pop_type_id const& item) override;
	// Its pop types, once: they do not change in a game.
	void fill(sys::state& state);
};

// The share of a strata's people reaching each of 32 levels of average needs satisfaction.
inline constexpr int32_t strata_chart_points = 32;
struct strata_chart_values {
	std::array<float, strata_chart_points> levels{};
	float total = 0.0f;
	ogl::color3 colour{};
};
strata_chart_values strata_chart(sys::state const& state, dcon::nation_id n, uint8_t strata);

class strata_needs_chart : public line_graph {
public:
	uint8_t strata = 0;
	strata_needs_chart() : line_graph(uint32_t(strata_chart_points)) { }
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};

// ---- debt ----

// What the nation may borrow: its pops' incomes times one plus its loan modifier, at least 0.
float max_loan_amount(sys::state const& state, dcon::nation_id n);
// A lender and the part of the debt owed to it.
struct debt_share {
	dcon::nation_id lender;
	float amount = 0.0f;
	friend bool operator==(debt_share const&, debt_share const&) = default;
};
// The great powers the debt is owed to, best rank first, with their weights (10, 9, ...): one to
// seven of them by the size of the debt; none without a debt.
struct lender_weight {
	dcon::nation_id lender;
	float weight = 0.0f;
};
void select_lenders(sys::state const& state, dcon::nation_id n, std::vector<lender_weight>& out);

class debt_checkbox : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class debt_lender_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class debt_amount_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class debt_list_row : public listbox_row<debt_share> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class debt_listbox : public listbox<debt_list_row, debt_share> {
public:
	std::string_view row_definition_name() override {
		return "debt_listitem";
	}
	void on_update(sys::state& state) override;
};
class debt_piechart : public piechart<dcon::nation_id> {
public:
	void on_update(sys::state& state) override;
};

// ---- the loan dialogs and the yes/no buttons ----

// Offers the bool to the parent, then up from the grandparent.
void send_bool_up(element& button, sys::state& state, bool value);
class yes_button : public button {
public:
	void button_action(sys::state& state) override;
};
class no_button : public button {
public:
	void button_action(sys::state& state) override;
};
// Shows its definitions' texts only: it computes no amount and posts nothing.
class loan_dialog : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

class budget_window : public window {
public:
	loan_dialog* take_loan = nullptr;
	loan_dialog* repay_loan = nullptr;

	message_result on_message(sys::state& state, typed_payload& payload) override;
	// The children, then the two dialogs (hidden); made hidden.
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

owned_element make_budget_window(sys::state& state, element_definition_id definition);

} // namespace ui
