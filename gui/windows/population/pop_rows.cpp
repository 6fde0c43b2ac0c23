// The rows of the population window: a pop's row with its fields, and the location list's rows.
#include <algorithm>
#include <cmath>

#include "commands/economy.hpp"
#include "core/state.hpp"
#include "gui/values/name_texts.hpp"
#include "descriptions/descriptions.hpp"
#include "descriptions/explanations/pop_texts.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/templates/piechart.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/values/province_values.hpp"
#include "gui/values/shared.hpp"
#include "gui/windows/population/population_window.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Sprite numbers count from 1 and frames from 0, so icon 5 gives frame 4. Both 1 and 0 give frame
// 0, because the maximum with 0 stops an unset icon from turning into frame -1.
int32_t frame_of_sprite(uint8_t number) noexcept {
	return std::max(int32_t(number) - 1, 0);
}

// "+n" in green for 0 or more, "n" in red below.
void add_signed_value(sys::state& state, text::layout_base& writer, text::layout_box& box, int64_t v) {
	// Zero takes this branch and reads "+0" in green. The plus has to be written as its own
	// string, while the other branch adds no sign by hand.
	if(v >= 0) {
		text::add_string_to_box(state, writer, box, std::string("+"), text::text_colour::green);
		text::add_substitution_to_box(state, writer, box, text::substitution(v), text::text_colour::green);
	} else {
		text::add_substitution_to_box(state, writer, box, text::substitution(v), text::text_colour::red);
	}
}

// A null key gives an empty string here, so callers can pass the name of a null culture or
// province without testing it first.
std::string plain_name(sys::state const& state, dcon::text_key key) {
	return key ? text::key_to_plain_string(state, key) : std::string();
}

template<pop_value_bar::value_kind Kind>
owned_element bar_child(pop_list_row&, sys::state& state, element_definition_id id) {
	return make_element<pop_value_bar>(state, id, Kind);
}

} // namespace

// The question starts at the parent, so the element itself is not asked. The id that comes back is
// checked against the container, because a row can still hold a pop that has since been removed.
// Such a pop comes back as the null id, and callers need to test for that before they read a pop's
// fields.
dcon::pop_id pop_of(sys::state& state, element& self) {
	auto const p = query_up<dcon::pop_id>(state, self.parent);
	return state.container.pop_is_valid(p) ? p : dcon::pop_id{};
}

// Converts toward zero for display: 12.9 gives 12 and -3.7 gives -3. Casting a float that is NaN
// or out of range to an integer is undefined in C++, so those values are caught before the cast.
int64_t truncated(float v) noexcept {
	// NaN is the one value that does not equal itself. It has to be caught first, since both range
	// comparisons below are false for it and it would reach the cast.
	if(!(v == v))
		return 0;
	// The limit lies a little under 2^63, about 9.223e18, so a value that passes both comparisons
	// fits in an int64_t. Anything at or beyond it is pinned to the end of the range.
	if(v >= 9.2e18f)
		return INT64_MAX;
	if(v <= -9.2e18f)
		return INT64_MIN;
	return int64_t(v);
}

// This and the four functions below are handed to value_text as template arguments in
// pop_row_children, so they share one signature. Each gives an empty string when pop_of finds no
// valid pop, which leaves the field blank.
std::string pop_culture_name(sys::state& state, element& self) {
	auto const p = pop_of(state, self);
	return p ? plain_name(state, state.container.culture.name[state.container.pop.culture[p]]) : std::string();
}
std::string pop_location_name(sys::state& state, element& self) {
	auto const p = pop_of(state, self);
	return p ? plain_name(state, state.container.province.name[state.container.pop_get_province(p)]) : std::string();
}
std::string pop_militancy(sys::state& state, element& self) {
	auto const p = pop_of(state, self);
	return p ? text::format_float(state.container.pop.militancy[p], 2) : std::string();
}
std::string pop_consciousness(sys::state& state, element& self) {
	auto const p = pop_of(state, self);
	return p ? text::format_float(state.container.pop.consciousness[p], 2) : std::string();
}
std::string pop_literacy(sys::state& state, element& self) {
	auto const p = pop_of(state, self);
	return p ? text::format_percentage(state.container.pop.literacy[p], 2) : std::string();
}

// ---- the size breakdown and conversion ----

float pop_conversion_estimate(sys::state const& state, dcon::pop_id p) noexcept {
	auto const& c = state.container;
	auto const location = c.pop_get_province(p);
	auto const owner = c.province_ownership.nation[location];
	if(!owner)
		return 0.0f;
	auto const religion = c.nation.religion[owner];
	if(!religion || c.pop.religion[p] == religion)
		return 0.0f;
	auto const& keys = c.province.demographics;
	auto const k = demographics::to_key(state, religion);
	// The key is checked against the key count before the table is read, since the table may hold
	// no keys yet. The province must also count at least 1 under the owner's religion, or there is
	// no conversion. Writing the test as a negated >= makes a NaN count fail too.
	if(!(k.value <= keys.key_count()) || !(keys.get(location, k) >= 1.0f))
		return 0.0f;
	// Without a chance modifier v stays 0, and the whole product with it. The pop's index is
	// passed for both of the first two slots of the evaluation, and -1 for the last.
	auto const chance = state.culture_definitions.conversion_chance;
	float const v = chance ? trigger::evaluate_additive_modifier(state, chance, p.index(), p.index(), -1) : 0.0f;
	// Each modifier factor is held at 0 or above on its own. Without that, two negative factors
	// would multiply into a positive rate: -0.5 times -0.5 would give 0.25 instead of 0.
	float const x = std::max(0.0f, 1.0f + provinces::provincial_modifier(state, location, sys::provincial_mod_offsets::conversion_rate)) *
		state.defines.conversion_scale *
		std::max(0.0f, 1.0f + nations::national_modifier(state, owner, sys::national_mod_offsets::global_conversion_rate)) *
		std::max(0.0f, v) * c.pop.size[p];
	// Results under 0.001, and NaN, count as no conversion. Without this cut the rounding up below
	// would turn any tiny positive rate into a whole person.
	if(!(x >= 0.001f))
		return 0.0f;
	// With a size of 1000, a chance of 0.0025 and all other factors at 1, x is 2.5 and the result
	// 3. The minimum keeps the rounding from converting more people than the pop has.
	return std::min(std::ceil(x), c.pop.size[p]);
}

pop_size_breakdown pop_size_change(sys::state const& state, dcon::pop_id p) noexcept {
	pop_size_breakdown r;
	r.lines[1] = truncated(demographics::get_monthly_pop_increase(state, p));
	r.lines[2] = -truncated(demographics::get_estimated_promotion(state, p));
	r.lines[3] = -truncated(demographics::get_estimated_assimilation(state, p));
	r.lines[4] = -truncated(demographics::get_estimated_internal_migration(state, p));
	r.lines[5] = -truncated(demographics::get_estimated_colonial_migration(state, p));
	r.lines[6] = -truncated(demographics::get_estimated_emigration(state, p));
	r.lines[7] = -truncated(pop_conversion_estimate(state, p));
	// The total adds the truncated lines, not the floats, so it matches the numbers shown under
	// it. Growth of 12.2 and promotion of 3.9 give 12 - 3 = 9, where the raw difference of 8.3
	// would show 8. It relies on r.lines[0] starting at 0.
	for(int32_t i = 1; i < 8; ++i)
		r.lines[0] += r.lines[i];
	return r;
}

// ---- the fields ----

void pop_size_text::on_update(sys::state& state) {
	auto const p = pop_of(state, *this);
	set_text(state, p ? text::format_integer(truncated(state.container.pop.size[p])) : std::string());
}
tooltip_behavior pop_size_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
// Works the breakdown out afresh from the pop instead of using anything stored by on_update, which
// keeps just the text of the size.
void pop_size_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const p = pop_of(state, *this);
	if(!p)
		return;
	auto const lines = pop_size_change(state, p);
	static constexpr std::string_view keys[8] = {
		"pop_size_1", "pop_size_2", "pop_size_3", "pop_size_4", "pop_size_5", "pop_size_6", "pop_size_7", "pop_size_8"};
	for(int32_t i = 0; i < 8; ++i) {
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, keys[i]);
		add_signed_value(state, contents, box, lines.lines[i]);
		contents.close_box(box);
		// A line break after the total sets it apart from the seven parts that make it up.
		if(i == 0)
			text::add_line_break_to_layout(state, contents);
	}
}

void pop_savings_text::on_update(sys::state& state) {
	auto const p = pop_of(state, *this);
	set_text(state, p ? text::format_money(state.container.pop.savings[p]) : std::string());
}
tooltip_behavior pop_savings_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void pop_savings_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const p = pop_of(state, *this);
	if(!p)
		return;
	auto box = text::open_layout_box(contents, 0);
	text::add_key_name_text_with_variable_to_box(state, contents, box, "pop_daily_money", text::variable::val,
		text::money{state.container.pop.savings[p]});
	contents.close_box(box);
}

void pop_growth_indicator::on_update(sys::state& state) {
	auto const p = pop_of(state, *this);
	// The growth is truncated before the frame is picked, so the sign shown agrees with the whole
	// number: a growth of 0.9 counts as 0. A missing pop counts as 0 too.
	frame = growth_frame(p ? truncated(demographics::get_monthly_pop_increase(state, p)) : 0);
}
tooltip_behavior pop_growth_indicator::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void pop_growth_indicator::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	if(auto const p = pop_of(state, *this))
		describe_growth(state, contents, p);
}

// Moves and resizes the bar from the position its definition gave. A needs bar defined at (100,
// 50) ends up at (85, 46) with a size of 15 x 20, while an unemployment bar there ends up at (86,
// 38) with 13 x 25. The shift is relative, so running it twice on one bar would move it twice.
void pop_value_bar::on_create(sys::state& state) {
	progress_bar::on_create(state);
	bool const unemployment = kind == value_kind::unemployment;
	base_data.position_x = int16_t(base_data.position_x + (unemployment ? -14 : -15));
	base_data.position_y = int16_t(base_data.position_y + (unemployment ? -12 : -4));
	base_data.size_x = int16_t(unemployment ? 13 : 15);
	base_data.size_y = int16_t(unemployment ? 25 : 20);
}

namespace {
// Gives the fraction that both the bar and its tooltip show, so the two agree. Unemployment is the
// share without work: a size of 1000 with 750 employed gives 0.25. The needs are read straight
// from the pop's stored satisfaction.
float bar_value(sys::state const& state, dcon::pop_id p, pop_value_bar::value_kind kind) noexcept {
	auto const& c = state.container;
	switch(kind) {
	case pop_value_bar::value_kind::unemployment: {
		auto const t = c.pop.poptype[p];
		float const size = c.pop.size[p];
		// A pop of no people has nobody out of work.
		if(!t || !c.pop_type.has_unemployment.get(t) || !(size > 0.0f))
			return 0.0f;
		return 1.0f - c.pop.employment[p] / size;
	}
	case pop_value_bar::value_kind::life_needs:
		return c.pop.life_needs_satisfaction[p];
	case pop_value_bar::value_kind::everyday_needs:
		return c.pop.everyday_needs_satisfaction[p];
	case pop_value_bar::value_kind::luxury_needs:
		return c.pop.luxury_needs_satisfaction[p];
	}
	return 0.0f;
}
} // namespace

void pop_value_bar::on_update(sys::state& state) {
	auto const p = pop_of(state, *this);
	progress = p ? bar_value(state, p, kind) : 0.0f;
}
tooltip_behavior pop_value_bar::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void pop_value_bar::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const p = pop_of(state, *this);
	if(!p)
		return;
	float const v = bar_value(state, p, kind);
	auto box = text::open_layout_box(contents, 0);
	// Unemployment is a plain label followed by a percentage. The three needs share one sentence,
	// "getting_needs", into which the name of the need and its value are filled.
	if(kind == value_kind::unemployment) {
		text::add_key_name_text_to_box(state, contents, box, "unemployment");
		text::add_string_to_box(state, contents, box, " " + text::format_percentage(v, 0), text::text_colour::white);
	} else {
		std::string_view const need = kind == value_kind::life_needs ? "life_needs"
			: kind == value_kind::everyday_needs                       ? "everyday_needs"
																		: "luxury_needs";
		// Both texts are named variables because the substitution map is given views of them. A
		// temporary string would be destroyed at the end of its statement, before the box is
		// filled.
		auto const need_text = text::key_name_to_plain_string(state, need);
		auto const value_text = text::format_percent_value(v, 1);
		text::substitution_map m;
		m.add(text::variable::need, std::string_view(need_text));
		m.add(text::variable::val, std::string_view(value_text));
		text::add_key_name_text_to_box(state, contents, box, "getting_needs", m);
	}
	contents.close_box(box);
}

// Stores whether the pop belongs to a rebel faction, and render and tooltip_kind go by that stored
// flag. The icon comes from the faction's type. Without a faction the frame is set to 0 and
// nothing is drawn.
void pop_rebel_faction_icon::on_update(sys::state& state) {
	auto const p = pop_of(state, *this);
	auto const f = p ? state.container.pop_get_rebel_faction(p) : dcon::rebel_faction_id{};
	shown = bool(f);
	frame = shown ? frame_of_sprite(state.container.rebel_type.icon[state.container.rebel_faction.type[f]]) : 0;
}
void pop_rebel_faction_icon::render(sys::state& state, int32_t x, int32_t y) {
	if(shown)
		image::render(state, x, y);
}
tooltip_behavior pop_rebel_faction_icon::tooltip_kind(sys::state&) {
	return shown ? tooltip_behavior::rebuilt_after_updates : tooltip_behavior::no_tooltip;
}
// Looks the faction up again instead of relying on shown, since the pop may have left it after the
// last update. The box is opened after that test, so an early return leaves no open box behind.
void pop_rebel_faction_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const p = pop_of(state, *this);
	auto const f = p ? state.container.pop_get_rebel_faction(p) : dcon::rebel_faction_id{};
	if(!f)
		return;
	auto const t = state.container.rebel_faction.type[f];
	auto box = text::open_layout_box(contents, 0);
	text::add_key_text_to_box(state, contents, box, state.container.rebel_type.name[t]);
	auto const description = state.container.rebel_type.description[t];
	// The description is added when the type has one and the current language has text for it.
	// Otherwise the tooltip ends after the name, without a blank line or a bare key.
	if(description && text::is_localised(state, description)) {
		text::add_blank_line(state, contents, box);
		text::add_key_text_to_box(state, contents, box, description);
	}
	contents.close_box(box);
}

namespace {
// The option the pop's movement stands for when its issue is of the type, and that issue's place
// in the type's list; -1 otherwise.
int32_t movement_issue_position(sys::state& state, dcon::pop_id p, uint8_t issue_type, dcon::issue_option_id& option) {
	auto const& c = state.container;
	// Cleared before any test, so each return of -1 leaves the caller with a null option. It is
	// set at the end, once the position is known.
	option = dcon::issue_option_id{};
	auto const m = p ? c.pop_get_movement(p) : dcon::movement_id{};
	if(!m)
		return -1;
	auto const o = c.movement.associated_issue_option[m];
	if(!o)
		return -1;
	auto const issue = c.issue_option.parent_issue[o];
	// The pop's movement has one issue and that issue one type, so of the row's two movement
	// icons, made for types 2 and 1, at most one is shown.
	if(!issue || c.issue.issue_type[issue] != issue_type)
		return -1;
	// Type 2 is looked up among the social issues and any other value among the political ones.
	// The row's table creates icons for 2 and 1.
	auto const& list = issue_type == 2 ? state.culture_definitions.social_issues : state.culture_definitions.political_issues;
	auto const at = std::find(list.begin(), list.end(), issue);
	if(at == list.end())
		return -1;
	option = o;
	// The place counts from 0, so the third issue in the list gives 2. pop_movement_icon uses the
	// number directly as its frame, which means the icon strip has to follow the order of the
	// list.
	return int32_t(at - list.begin());
}
} // namespace

// The option found here is dropped, because the icon needs just the position. The tooltip runs the
// same search again to get the option's movement name.
void pop_movement_icon::on_update(sys::state& state) {
	dcon::issue_option_id o;
	int32_t const at = movement_issue_position(state, pop_of(state, *this), issue_type, o);
	shown = at >= 0;
	frame = shown ? at : 0;
}
void pop_movement_icon::render(sys::state& state, int32_t x, int32_t y) {
	if(shown)
		image::render(state, x, y);
}
tooltip_behavior pop_movement_icon::tooltip_kind(sys::state&) {
	return shown ? tooltip_behavior::rebuilt_after_updates : tooltip_behavior::no_tooltip;
}
void pop_movement_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	dcon::issue_option_id o;
	if(movement_issue_position(state, pop_of(state, *this), issue_type, o) < 0)
		return;
	text::add_line(state, contents, state.container.issue_option.movement_name[o]);
}

// The flag stands for the identity whose independence the pop's movement wants. A pop without a
// movement, or in a movement without such an identity, gives the null id, and on_update then hides
// the flag.
dcon::national_identity_id pop_movement_flag::get_current_nation(sys::state& state) {
	auto const p = pop_of(state, *this);
	auto const m = p ? state.container.pop_get_movement(p) : dcon::movement_id{};
	return m ? state.container.movement.associated_independence[m] : dcon::national_identity_id{};
}
void pop_movement_flag::on_update(sys::state& state) {
	auto const identity = get_current_nation(state);
	shown = bool(identity);
	// A null identity is not passed on. The button keeps its previous flag in that case, but
	// render skips it while shown is false.
	if(shown)
		set_current_nation(state, identity);
}
// Empty on purpose of the override: a click on the flag in a pop's row does not run the action of
// flag_button.
void pop_movement_flag::button_action(sys::state&) { }
void pop_movement_flag::render(sys::state& state, int32_t x, int32_t y) {
	if(shown)
		flag_button::render(state, x, y);
}
tooltip_behavior pop_movement_flag::tooltip_kind(sys::state& state) {
	return shown ? flag_button::tooltip_kind(state) : tooltip_behavior::no_tooltip;
}

// ---- the row ----

namespace {

// The row's background: a click opens the details panel on the row's pop.
void open_pop_details(sys::state& state, element& self) {
	auto const p = pop_of(state, self);
	auto* w = population_window_of(state);
	if(!p || !w)
		return;
	// The request carries the raw value of the id. The window's on_broadcast shows the details
	// panel, brings it to the front and passes a copy of the request on to it.
	typed_payload request(pop_details_request{p.value, 1});
	(void)w->dispatch_broadcast(state, request);
}

template<uint8_t IssueType>
owned_element movement_child(pop_list_row&, sys::state& state, element_definition_id id) {
	return make_element<pop_movement_icon>(state, id, IssueType);
}
owned_element row_ideology_chart(pop_list_row&, sys::state& state, element_definition_id id);
owned_element row_issue_chart(pop_list_row&, sys::state& state, element_definition_id id);

// The row charts: moved 13 left, 28 x 28, radius 13.
template<typename Chart>
class pop_row_chart : public Chart {
public:
	void on_create(sys::state&) override {
		this->base_data.position_x = int16_t(this->base_data.position_x - 13);
		this->base_data.size_x = 28;
		this->base_data.size_y = 28;
		// The disc is 26 across, 2 less than the 28 x 28 box set above, so radius and box need to
		// be changed together.
		this->radius = 13.0f;
	}
};

owned_element row_ideology_chart(pop_list_row&, sys::state& state, element_definition_id id) {
	return make_element<pop_row_chart<pop_ideology_piechart>>(state, id);
}
owned_element row_issue_chart(pop_list_row&, sys::state& state, element_definition_id id) {
	return make_element<pop_row_chart<pop_issues_piechart>>(state, id);
}

// Maps each element name in the row's GUI definition to the function that creates its child. The
// names must match the definition exactly. Most fields find their pop through pop_of, which asks
// upward from the parent, so they need no pointer to the row. The pop_explained entries pair a
// field with the function that describes it in the tooltip.
constexpr child_row<pop_list_row> pop_row_children[] = {
	{"pops_pop_entry_bg", &action_child<pop_list_row, open_pop_details>},
	{"pop_size", &child_of<pop_list_row, pop_size_text>},
	{"pop_nation", &child_of<pop_list_row, pop_explained<value_text<&pop_culture_name>, &describe_assimilation>>},
	{"pop_location", &child_of<pop_list_row, value_text<&pop_location_name>>},
	{"pop_mil", &child_of<pop_list_row, pop_explained<value_text<&pop_militancy>, &describe_militancy>>},
	{"pop_con", &child_of<pop_list_row, pop_explained<value_text<&pop_consciousness>, &describe_consciousness>>},
	{"pop_type", &child_of<pop_list_row, pop_type_icon>},
	{"pop_religion", &child_of<pop_list_row, pop_explained<religion_icon, &describe_conversion>>},
	{"pop_ideology", &row_ideology_chart},
	{"pop_issues", &row_issue_chart},
	{"pop_unemployment_bar", &bar_child<pop_value_bar::value_kind::unemployment>},
	{"pop_revolt", &child_of<pop_list_row, pop_rebel_faction_icon>},
	{"pop_movement_social", &movement_child<2>},
	{"pop_movement_political", &movement_child<1>},
	{"pop_movement_flag", &child_of<pop_list_row, pop_movement_flag>},
	{"pop_cash", &child_of<pop_list_row, pop_savings_text>},
	{"lifeneed_progress", &bar_child<pop_value_bar::value_kind::life_needs>},
	{"eveneed_progress", &bar_child<pop_value_bar::value_kind::everyday_needs>},
	{"luxneed_progress", &bar_child<pop_value_bar::value_kind::luxury_needs>},
	{"growth_indicator", &child_of<pop_list_row, pop_growth_indicator>},
	{"pop_literacy", &child_of<pop_list_row, pop_explained<value_text<&pop_literacy>, &describe_literacy>>},
};
// Two entries with the same name stop the build here, since a lookup by name could reach just one
// of them.
static_assert(child_names_unique(pop_row_children));

} // namespace

owned_element pop_list_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<pop_list_row>(pop_row_children, *this, state, name, id);
}

// Answers the questions for the pop's type and religion, which children such as the type and
// religion icons can ask without knowing the pop. Everything else goes on to the base row.
message_result pop_list_row::on_message(sys::state& state, typed_payload& payload) {
	auto const& c = state.container;
	bool const live = c.pop_is_valid(content);
	// A pop that no longer exists is answered with a null id, so its fields are not read. The
	// question still counts as consumed and does not travel on to the window.
	if(answer(payload, live ? c.pop.poptype[content] : dcon::pop_type_id{})
			|| answer(payload, live ? c.pop.religion[content] : dcon::religion_id{}))
		return message_result::consumed;
	return listbox_row<dcon::pop_id>::on_message(state, payload);
}

// ---- the location list ----

namespace {

std::string province_population(sys::state& state, element& self) {
	auto const p = query_up<dcon::province_id>(state, self.parent);
	auto const& d = state.container.province.demographics;
	// The demographics table has no keys until it has been filled, and reading the total then
	// would go outside it. Such a province, like a null one, shows a population of 0.
	if(!p || d.key_count() == 0)
		return text::format_large_number(0);
	return text::format_large_number(truncated(d.get(p, demographics::key(demographics::total))));
}

// The row's value.
pop_left_side_data row_value(sys::state& state, element& self) {
	return query_up<pop_left_side_data>(state, self.parent);
}

// Selects its row's location; frame 1 while it is the window's selection.
class pop_location_select_button : public button {
public:
	void on_update(sys::state& state) override {
		auto* w = population_window_of(state);
		// The comparison covers kind and id together, so nation 3 and state 3 are different
		// locations. Without a window the button shows frame 0.
		frame = w && w->selection == row_value(state, *this) ? 1 : 0;
	}
	void button_action(sys::state& state) override {
		auto* w = population_window_of(state);
		if(!w)
			return;
		// The window's on_broadcast takes this value as its new selection and updates itself,
		// which gathers the pops of that location and rebuilds the location list.
		typed_payload payload(row_value(state, *this));
		(void)w->dispatch_broadcast(state, payload);
		// Asks for the row's value again, since the list has been rebuilt during the broadcast and
		// this row may hold another location by now.
		on_update(state);
	}
};

// The growth of the row's location: frame by sign, and a tooltip with the number.
class pop_location_growth_indicator : public image {
public:
	// The row's id is a bare number whose meaning depends on its kind, so each case turns it into
	// the id type of that kind before asking for the growth. A row of kind nothing has a growth of
	// 0. Both the frame and the tooltip use this function.
	int64_t growth(sys::state& state) {
		auto const v = row_value(state, *this);
		switch(v.kind) {
		case pop_left_side_data::nation:
			return truncated(demographics::get_monthly_pop_increase_of_nation(state, dcon::nation_id(v.id)));
		case pop_left_side_data::state:
			return truncated(demographics::get_monthly_pop_increase_of_state(state, dcon::state_instance_id(v.id)));
		case pop_left_side_data::province:
			return truncated(demographics::get_monthly_pop_increase_of_province(state, dcon::province_id(v.id)));
		default:
			return 0;
		}
	}
	void on_update(sys::state& state) override {
		frame = growth_frame(growth(state));
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, "pop_growth_1");
		add_signed_value(state, contents, box, growth(state));
		contents.close_box(box);
	}
};

// Expands or collapses its row's state.
class pop_left_side_expand_button : public button {
public:
	void on_create(sys::state& state) override {
		button::on_create(state);
		set_button_text(state, "");
	}
	void on_update(sys::state& state) override {
		auto const s = query_up<dcon::state_instance_id>(state, parent);
		// Sent up the tree, this message is a question, which the window's on_message answers by
		// overwriting the payload with the answer. The same message sent as a broadcast toggles
		// the state, as button_action does, so the two ways of sending must not be swapped.
		typed_payload q(pop_left_side_expand_action{uint16_t(s.value), false, pop_left_side_expand_action::request});
		(void)send_up(parent, state, q);
		auto const* a = q.get<pop_left_side_expand_action>();
		// An unanswered question still has the kind request, so the kind is tested before expanded
		// is read. The frame is 1 for an expanded state and 0 otherwise.
		frame = a && a->kind == pop_left_side_expand_action::answer && a->expanded ? 1 : 0;
	}
	void button_action(sys::state& state) override {
		auto const s = query_up<dcon::state_instance_id>(state, parent);
		// A null state is stopped here. The window would otherwise toggle an entry that belongs to
		// no state of the list.
		if(auto* w = population_window_of(state); w && s) {
			typed_payload payload(pop_left_side_expand_action{uint16_t(s.value), false, pop_left_side_expand_action::request});
			(void)w->dispatch_broadcast(state, payload);
		}
		on_update(state);
	}
};

} // namespace

// Writes the tooltip of a state's focus: the state's name, the focus with its promotion share if
// it has one, the effects of its modifier, and a closing line on the controls. The caller may pass
// its own rule for when the share turns red.
void state_focus_tooltip(sys::state& state, text::layout_base& contents, dcon::state_instance_id s,
	focus_over_limit_rule over_limit) {
	if(!s)
		return;
	// A null rule falls back to the general one, which is how pop_state_focus_button calls this
	// function without naming a rule.
	if(!over_limit)
		over_limit = &nations::promotion_focus_over_limit;
	auto const& c = state.container;
	auto const f = c.state_instance.owner_focus[s];
	auto box = text::open_layout_box(contents, 0);
	text::add_substitution_to_box(state, contents, box, text::substitution(s), text::text_colour::white);
	text::add_line_break_to_box(state, contents, box);
	if(f) {
		text::add_key_text_to_box(state, contents, box, c.national_focus.name[f]);
		text::add_line_break_to_box(state, contents, box);
		// The percentage makes sense just for a focus that promotes a pop type, so others show
		// their name alone. It is red when the rule says that the state is over the focus's limit.
		if(c.national_focus.promotion_type[f])
			text::add_string_to_box(state, contents, box, text::format_percentage(focus_promotion_share(state, s, f), 2),
				over_limit(state, s, f) ? text::text_colour::red : text::text_colour::white);
	}
	contents.close_box(box);
	// The modifier's lines go to the layout itself and not into a box, so they come after the box
	// is closed.
	if(f && c.national_focus.modifier[f])
		modifier_description(state, contents, c.national_focus.modifier[f], 15);
	text::add_key_name_line(state, contents, "bramo_nf_controls");
}

namespace {

// The state's focus: a click opens the national focus window on the state, a right click takes the
// focus off.
class pop_state_focus_button : public button {
public:
	void on_update(sys::state& state) override {
		auto const s = query_up<dcon::state_instance_id>(state, parent);
		auto const& c = state.container;
		bool any = false;
		// The button is enabled as soon as one focus can be set on the state by the player's
		// nation, and the loop stops at the first one found. A null state skips the loop and
		// leaves the button disabled.
		for(uint32_t i = 0; s && i < c.national_focus_size() && !any; ++i)
			any = nations::can_set_national_focus(state, state.local_player_nation, s, dcon::national_focus_id::from_index(i));
		disabled = !any;
		auto const f = s ? c.state_instance.owner_focus[s] : dcon::national_focus_id{};
		frame = f ? frame_of_sprite(c.national_focus.icon[f]) : 0;
	}
	void button_action(sys::state& state) override {
		auto* w = population_window_of(state);
		auto const s = query_up<dcon::state_instance_id>(state, parent);
		if(!w || !s)
			return;
		// Set before the update at the end, because the window answers questions for a state id
		// with focus_target. The focus window would otherwise be updated for the state chosen
		// before.
		w->focus_target = s;
		if(auto* focus = w->focus_window) {
			// A second click closes the window again, and so does a click on another state's
			// button while it is open.
			focus->set_visible(state, !focus->is_visible());
			focus->base_data.position_x = base_data.position_x;
			focus->base_data.position_y = base_data.position_y;
			w->move_child_to_front(focus);
		}
		w->dispatch_update(state);
	}
	// Posts the same command that sets a focus, with a null focus id to mean none. The frame
	// follows at the next on_update, once the state's owner_focus has changed.
	void button_right_action(sys::state& state) override {
		auto const s = query_up<dcon::state_instance_id>(state, parent);
		if(s)
			command::post::set_national_focus(state, state.local_player_nation, s, dcon::national_focus_id{});
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		state_focus_tooltip(state, contents, query_up<dcon::state_instance_id>(state, parent));
	}
};

// The row's window for a state. It declares make_child here and defines it further down, because
// the function needs the table state_children, and that table needs this class complete to name
// its colony_button member.
class pop_left_side_state_window : public window {
public:
	colony_upgrade_button* colony_button = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_update(sys::state& state) override {
		// The pointer is filled when the GUI definition contains "colonial_state_icon" and stays
		// null otherwise.
		if(!colony_button)
			return;
		auto const s = query_up<dcon::state_instance_id>(state, parent);
		// A state counts as colonial when its capital province is colonial, the same test that
		// build_location_list uses to put colonial states last. A null state hides the button.
		bool const colonial = s && state.container.province.is_colonial.get(state.container.state_instance.capital[s]);
		colony_button->set_visible(state, colonial);
	}
};

// This table and province_children are typed on plain window, because their rows keep no pointers
// to children. state_children needs its own class for the colony button.
constexpr child_row<window> country_children[] = {
	{"poplistbutton", &child_of<window, pop_location_select_button>},
	{"poplist_name", &child_of<window, nation_name_text>},
	{"poplist_numpops", &child_of<window, nation_population_text>},
	{"growth_indicator", &child_of<window, pop_location_growth_indicator>},
};
static_assert(child_names_unique(country_children));
constexpr child_row<window> province_children[] = {
	{"poplistbutton", &child_of<window, pop_location_select_button>},
	{"poplist_name", &child_of<window, province_name_text>},
	{"poplist_numpops", &child_of<window, value_text<&province_population>>},
	{"growth_indicator", &child_of<window, pop_location_growth_indicator>},
};
static_assert(child_names_unique(province_children));
constexpr child_row<pop_left_side_state_window> state_children[] = {
	{"poplistbutton", &child_of<pop_left_side_state_window, pop_location_select_button>},
	{"poplist_name", &child_of<pop_left_side_state_window, state_name_text>},
	{"poplist_numpops", &child_of<pop_left_side_state_window, state_population_text>},
	{"growth_indicator", &child_of<pop_left_side_state_window, pop_location_growth_indicator>},
	{"expand", &child_of<pop_left_side_state_window, pop_left_side_expand_button>},
	{"state_focus", &child_of<pop_left_side_state_window, pop_state_focus_button>},
	{"colonial_state_icon",
		&kept_child<pop_left_side_state_window, colony_upgrade_button, &pop_left_side_state_window::colony_button>},
};
static_assert(child_names_unique(state_children));

owned_element pop_left_side_state_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<pop_left_side_state_window>(state_children, *this, state, name, id);
}

class pop_left_side_country_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override {
		return make_child_from<window>(country_children, *this, state, name, id);
	}
};
class pop_left_side_province_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override {
		return make_child_from<window>(province_children, *this, state, name, id);
	}
};

// Made from the named definition and appended; null when the GUI files lack it.
template<typename T>
element* append_made(sys::state& state, element& row, std::string_view name) {
	auto const id = definition_or_report(state, name);
	if(!id)
		return nullptr;
	auto made = make_element<T>(state, id);
	if(!made)
		return nullptr;
	made->parent = &row;
	// The plain pointer is taken before the move, which empties made. The row owns the element
	// from then on, so the pointer is good for as long as the row keeps that child.
	auto* kept = made.get();
	row.add_child_to_back(std::move(made));
	return kept;
}

} // namespace

// Each row creates all three windows once, whatever its content, so that one row can show a
// nation, a state or a province as the list scrolls or changes. on_update then picks the one to
// show.
void pop_left_side_item::on_create(sys::state& state) {
	listbox_row<pop_left_side_data>::on_create(state);
	country = append_made<pop_left_side_country_window>(state, *this, "poplistitem_country");
	state_window = append_made<pop_left_side_state_window>(state, *this, "poplistitem_state");
	province = append_made<pop_left_side_province_window>(state, *this, "poplistitem_province");
}

void pop_left_side_item::on_update(sys::state& state) {
	std::pair<element*, pop_selection_kind> const shown[] = {{country, pop_selection_kind::nation},
		{state_window, pop_selection_kind::state}, {province, pop_selection_kind::province}};
	for(auto const& [window, kind] : shown) {
		// Exactly the window of the content's kind is made visible, and a row of kind nothing
		// hides all three. A window whose definition was not found is null and is skipped.
		if(window)
			window->set_visible(state, content.kind == kind);
	}
}

message_result pop_left_side_item::on_message(sys::state& state, typed_payload& payload) {
	// Gives the row's id in the asked type if the row is of that kind, and a null id if not. A row
	// for state 5 thus answers 5 to a question for a state and null to one for a province. Without
	// the kind test, the bare number 5 would be taken for province 5.
	auto const id_if = [&]<typename Id>(pop_selection_kind kind, Id) { return content.kind == kind ? Id(content.id) : Id{}; };
	if(answer(payload, id_if(pop_left_side_data::nation, dcon::nation_id{}))
			|| answer(payload, id_if(pop_left_side_data::state, dcon::state_instance_id{}))
			|| answer(payload, id_if(pop_left_side_data::province, dcon::province_id{})))
		return message_result::consumed;
	// Other questions go to the base row. The ones above stop here even with a null answer, so a
	// question for a state does not reach the window, which would answer it with its focus target.
	return listbox_row<pop_left_side_data>::on_message(state, payload);
}

} // namespace ui
