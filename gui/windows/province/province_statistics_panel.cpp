// The province view's statistics panel for a province of the player: its RGO's output, income and
// employment, crime and crime fighting, militancy, growth, migration and population.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/templates/piechart.hpp"
#include "gui/values/province_values.hpp"
#include "descriptions/explanations/goods_income.hpp"
#include "gui/windows/production/production_messages.hpp"
#include "gui/windows/production/production_tooltips.hpp"
#include "gui/windows/province/province_panels.hpp"
#include "commands/economy.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

// Sums the workers of each good into one figure and sets it against the RGO's effective size; the
// icon and its tooltip both call this, so the two rest on the same numbers. With a size of 7 and 4
// employed the share is 4 / 8 = 0.5, which gives frame 5 and "4 / 7" (3.5 rounded up). With all 7
// employed the share is 0.875, which gives frame 8 and "7 / 7" (6.125 rounded up).
employment_figures rgo_employment_figures(sys::state const& s, dcon::province_id p) {
	employment_figures out;
	// Without a province the figures stay at their zero defaults, and no array is read with a null
	// id.
	if(!p)
		return out;
	auto const& c = s.container;
	out.size = economy::rgo_total_effective_size(s, c.province_ownership.nation[p], p);
	auto const& employment = c.province.rgo_employment_per_good;
	// Ids count from 1 here because value 0 is the null id. The second bound stops the sum at the
	// goods the game defines, should the array hold more keys than that.
	for(uint32_t i = 1; i <= employment.key_count() && i <= c.commodity_size(); ++i)
		out.employed += employment.get(p, dcon::commodity_id::from_value(i));
	// The added 1 keeps the divisor above zero for an RGO of size 0. It also means full employment
	// stays below a share of 1: frame 10 needs at least one worker more than the size.
	float const share = out.employed / (out.size + 1.0f);
	// Kept to the strip's eleven frames whatever the figures (more workers than jobs, NaN).
	float const tenths = share * 10.0f;
	// The comparisons must come before the cast, since casting NaN or a value outside int32_t is
	// undefined. NaN fails both tests and ends at 0, infinity passes the first and ends at 10.
	out.frame = tenths >= 10.0f ? 10 : tenths > 0.0f ? int32_t(tenths) : 0;
	// An infinite or NaN product is shown as 0, as it has no integer value to cast to.
	out.shown_employed = std::isfinite(share * out.size) ? int64_t(std::ceil(share * out.size)) : 0;
	out.shown_size = std::isfinite(out.size) ? int64_t(std::ceil(out.size)) : 0;
	return out;
}

namespace {

// Starts at the parent and climbs until something answers; for this panel that is the province
// view, which may answer with a null id. Callers therefore test the province before indexing with
// it.
dcon::province_id province_of(sys::state& s, element* parent) {
	return query_up<dcon::province_id>(s, parent);
}
// The national modifiers in these tooltips are those of the controller, not the owner, so an
// occupied province is explained by its occupier's values.
dcon::nation_id controller_of(sys::state const& s, dcon::province_id p) {
	return p ? s.container.province_control.nation[p] : dcon::nation_id{};
}

// Adds nothing for a null nation, so callers can pass the result of controller_of without testing
// it.
void national_explanation(sys::state& s, text::layout_base& writer, dcon::nation_id n, sys::national_mod_offsets v) {
	if(n)
		active_modifiers_description(s, writer, n, 0, uint32_t(v), true);
}
// Each call starts with its own heading flag at false, so nothing carries over from one value's
// breakdown to the next.
void value_breakdown(sys::state& s, text::layout_base& writer, dcon::province_id p, sys::provincial_mod_offsets v) {
	bool heading = false;
	province_modifier_breakdown(s, writer, p, 0, heading, uint32_t(v));
}

class province_employment_icon : public image {
public:
	void on_update(sys::state& s) override {
		frame = rgo_employment_figures(s, province_of(s, parent)).frame;
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	// The figures are worked out again here instead of being kept from on_update, so the tooltip
	// depends on no earlier call. Without a province it reads "0 / 0".
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const f = rgo_employment_figures(s, province_of(s, parent));
		auto box = text::open_layout_box(contents, 0);
		text::add_unparsed_text_to_box(s, contents, box,
			std::to_string(f.shown_employed) + " / " + std::to_string(f.shown_size), text::text_colour::white, {});
		contents.close_box(box);
	}
};

// Null for no province, no crime, or a crime id past the defined crimes, so a caller needs just
// the one test. The pointer leads into the definitions' own list; use it at once and do not store
// it.
culture::crime_info const* crime_of(sys::state const& s, dcon::province_id p) {
	auto const crime = p ? s.container.province.crime[p] : dcon::crime_id{};
	auto const& crimes = s.culture_definitions.crimes;
	return crime && size_t(crime.index()) < crimes.size() ? &crimes[size_t(crime.index())] : nullptr;
}

// The crime's tooltip: the values of its modifier; empty without a crime.
template<typename Base>
class crime_element : public Base {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		// The this-> is required: parent belongs to the dependent base Base, and a template does
		// not look there for a plain name.
		if(auto const* crime = crime_of(s, province_of(s, this->parent)))
			modifier_description(s, contents, crime->modifier, 0);
	}
};

class province_crime_icon : public crime_element<image> {
public:
	void on_update(sys::state& s) override {
		auto const p = province_of(s, parent);
		// The frame is the id's value, which is one above its index, and leaves frame 0 for no
		// crime: the crime at index 2 shows frame 3. Testing through crime_of also sends an
		// undefined crime to frame 0.
		frame = crime_of(s, p) ? int32_t(s.container.province.crime[p].value) : 0;
	}
};

class province_crime_name_text : public crime_element<simple_text> {
public:
	void on_update(sys::state& s) override {
		auto const* crime = crime_of(s, province_of(s, parent));
		// The empty string matters: it clears the name left by a province shown before.
		set_text(s, crime ? text::key_to_plain_string(s, crime->name) : std::string{});
	}
};

class province_crime_fighting_text : public simple_text {
public:
	void on_update(sys::state& s) override {
		auto const p = province_of(s, parent);
		set_text(s, text::format_percentage(p ? provinces::crime_fighting_percent(s, p) : 0.0f, 1));
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	// The modifier lines explain the controller's administrative efficiency only; without a
	// province controller_of gives a null nation and the tooltip stays empty.
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		national_explanation(s, contents, controller_of(s, province_of(s, parent)),
			sys::national_mod_offsets::administrative_efficiency);
	}
};

// The militancy entry is a sum over the province's people, so dividing by the total gives the
// average: 2500 over 1000 people is 2.5.
float average_militancy(sys::state const& s, dcon::province_id p) {
	auto const& d = s.container.province.demographics;
	// Both keys must lie inside the array before either is read; until it has been sized that far
	// the average counts as 0.
	if(d.key_count() <= uint32_t(demographics::militancy) || d.key_count() <= uint32_t(demographics::total))
		return 0.0f;
	float const total = d.get(p, demographics::key(demographics::total));
	// An empty province gives 0 instead of a division by zero.
	return total > 0.0f ? d.get(p, demographics::key(demographics::militancy)) / total : 0.0f;
}

// The shown text comes from the base class unchanged; this class adds the tooltip, with the
// average first and then the controller's three militancy modifiers.
class statistics_militancy_text : public province_militancy_text {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const p = province_of(s, parent);
		if(!p)
			return;
		text::add_line_with_variable(s, contents, "avg_mil_on_map", text::variable::value,
			text::fp_one_place{ average_militancy(s, p) });
		auto const k = controller_of(s, p);
		national_explanation(s, contents, k, sys::national_mod_offsets::core_pop_militancy_modifier);
		national_explanation(s, contents, k, sys::national_mod_offsets::global_pop_militancy_modifier);
		national_explanation(s, contents, k, sys::national_mod_offsets::non_accepted_pop_militancy_modifier);
	}
};

} // namespace

// Stands outside the unnamed namespace because province_panels.hpp declares it for other callers
// too. The lines appear in the order of the two lists, so a modifier's place in a list is its
// place in the tooltip.
void rgo_employment_tooltip(sys::state& s, text::layout_base& contents, dcon::province_id p) {
	if(!p)
		return;
	using pv = sys::provincial_mod_offsets;
	using nv = sys::national_mod_offsets;
	for(auto v : {pv::farm_rgo_eff, pv::farm_rgo_size, pv::mine_rgo_eff, pv::mine_rgo_size, pv::local_rgo_input,
			pv::local_rgo_output, pv::local_rgo_throughput})
		value_breakdown(s, contents, p, v);
	// National lines only for a nation: none under rebels.
	auto const k = controller_of(s, p);
	for(auto v : {nv::rgo_input, nv::rgo_output, nv::rgo_throughput, nv::farm_rgo_eff, nv::farm_rgo_size, nv::mine_rgo_eff,
			nv::mine_rgo_size})
		national_explanation(s, contents, k, v);
}

namespace {

// Shows the province's stored rgo_employment, while the icon computes its share from the workers
// per good with 1 added to the size. The percentage and the icon's frame therefore need not match
// exactly.
class province_rgo_employment_text : public simple_text {
public:
	void on_update(sys::state& s) override {
		auto const p = province_of(s, parent);
		set_text(s, text::format_percentage(p ? s.container.province.rgo_employment[p] : 0.0f, 1));
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		rgo_employment_tooltip(s, contents, province_of(s, parent));
	}
};

// Opens the production window at the province's state, where a factory can be built; usable while
// the player may build some factory type there.
class province_build_factory_button : public button {
public:
	void on_update(sys::state& s) override {
		auto const st = state_of(s);
		auto const& c = s.container;
		bool any = false;
		// Stops at the first type that passes, since one is enough to enable the button. A null
		// state fails the first condition, so no type is tested and the button is disabled.
		for(uint32_t i = 0; st && i < c.factory_type_size() && !any; ++i)
			any = command::can_begin_factory_building_construction(s, s.local_player_nation,
				command::factory_building_data{st, dcon::factory_type_id::from_index(int32_t(i)), 0, 0});
		disabled = !any;
	}
	void button_action(sys::state& s) override {
		// The state is looked up at the press, and travels with the request so that the production
		// window can open at it. Without a state nothing opens.
		if(auto const st = state_of(s))
			(void)open_window_with(s, window_id::production, production_at_state{st});
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const st = state_of(s);
		// The tooltip is built for the state's owner, whereas on_update asks what the local player
		// may build. A null state gives a null nation, so the ownership array is not indexed with
		// it.
		new_factory_tooltip(s, contents, st, st ? dcon::nation_id(s.container.state_ownership.nation[st]) : dcon::nation_id{});
	}

private:
	// Goes through the province instead of asking the view for its state; null when there is no
	// province or it belongs to no state.
	dcon::state_instance_id state_of(sys::state& s) {
		auto const p = province_of(s, parent);
		return p ? dcon::state_instance_id(s.container.province.state_membership[p]) : dcon::state_instance_id{};
	}
};

// What the RGO produces and earns, as the goods icon, output and income texts explain it.
template<typename Base>
class goods_income_tip : public Base {
public:
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		// Outputs nothing without a province. Since the tip is a template over its base, the
		// output and income texts keep their own on_update and share this explanation.
		if(auto const p = province_of(s, this->parent))
			province_goods_income_description(s, contents, p);
	}
};

class province_growth_text : public simple_text {
public:
	void on_update(sys::state& s) override {
		auto const p = province_of(s, parent);
		float const v = p ? demographics::get_monthly_pop_increase_of_province(s, p) : 0.0f;
		set_text(s, text::format_large_number(whole(v)));
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const p = province_of(s, parent);
		if(!p)
			return;
		// The province's own growth modifier comes first, then the controller's national one,
		// which is left out when there is no controlling nation.
		value_breakdown(s, contents, p, sys::provincial_mod_offsets::population_growth);
		national_explanation(s, contents, controller_of(s, p), sys::national_mod_offsets::pop_growth);
	}
	// Casting a float beyond the range of int64_t is undefined, so the value is held to that range
	// first. Public and static because province_migration_text uses it as well.
	static int64_t whole(float v) {
		return int64_t(narrowing::saturate(v, INT64_MIN, INT64_MAX));
	}
};

class province_migration_text : public simple_text {
public:
	void on_update(sys::state& s) override {
		auto const p = province_of(s, parent);
		auto const& c = s.container;
		// Shows the difference of the two stored daily figures, sign included: 30 and 12 give 18,
		// while 12 and 30 give -18.
		float const v = p ? c.province.daily_net_migration[p] - c.province.daily_net_immigration[p] : 0.0f;
		set_text(s, text::format_large_number(province_growth_text::whole(v)));
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto const p = province_of(s, parent);
		if(!p)
			return;
		auto const k = controller_of(s, p);
		value_breakdown(s, contents, p, sys::provincial_mod_offsets::immigrant_attract);
		value_breakdown(s, contents, p, sys::provincial_mod_offsets::immigrant_push);
		// The colonial migration modifier is listed for a colonial province only.
		if(s.container.province.is_colonial.get(p))
			national_explanation(s, contents, k, sys::national_mod_offsets::colonial_migration);
		national_explanation(s, contents, k, sys::national_mod_offsets::global_immigrant_attract);
	}
};

// Builds its children by name and decides its own visibility. The province view makes it hidden
// and updates it even while hidden, which is how on_update gets the chance to show it again.
class province_statistics_window : public window {
public:
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = province_statistics_window;
		static constexpr child_row<w> rows[] = {
			{"total_population", &child_of<w, province_population_text>},
			{"crime_icon", &child_of<w, province_crime_icon>},
			{"crime_name", &child_of<w, province_crime_name_text>},
			{"crimefight_percent", &child_of<w, province_crime_fighting_text>},
			{"rebel_percent", &child_of<w, statistics_militancy_text>},
			{"employment_ratio", &child_of<w, province_employment_icon>},
			{"rgo_population", &child_of<w, province_subsistence_text>},
			{"rgo_percent", &child_of<w, province_rgo_employment_text>},
			{"produced", &child_of<w, goods_income_tip<province_rgo_production_text>>},
			{"income", &child_of<w, goods_income_tip<province_rgo_profit_text>>},
			{"goods_type", &made_by<w, &make_province_goods_income_icon>},
			{"build_factory_button", &child_of<w, province_build_factory_button>},
			{"growth", &child_of<w, province_growth_text>},
			{"migration", &child_of<w, province_migration_text>},
			{"workforce_chart", &kept_child<w, province_workforce_piechart, &w::workforce_chart>},
			{"ideology_chart", &kept_child<w, province_ideology_piechart, &w::ideology_chart>},
			{"culture_chart", &kept_child<w, province_culture_piechart, &w::culture_chart>},
		};
		// A name entered twice in the table stops the build here. The names handled just below are
		// not part of this check.
		static_assert(child_names_unique(rows));
		// These three are made as on every province panel.
		if(name == "core_icons" || name == "supply_limit" || name == "open_popscreen")
			return make_province_element(s, name, id);
		return make_child_from<w>(rows, *this, s, name, id);
	}
	void on_update(sys::state& s) override {
		auto const owner = query_up<dcon::nation_id>(s, parent);
		// The test for a null owner is needed: with no local player nation, an unowned province
		// would otherwise compare null with null and count as the player's.
		bool const mine = owner && owner == s.local_player_nation;
		// The charts are updated before the panel is made visible, so that it does not appear with
		// the previous province's shares. They are skipped while the panel is not the player's.
		if(mine)
			for(auto* chart : { workforce_chart, ideology_chart, culture_chart })
				if(chart)
					chart->dispatch_update(s);
		// Calls set_visible only when the state really changes, not at each update.
		if(mine != is_visible())
			set_visible(s, mine);
	}

private:
	// Borrowed pointers, filled by the kept_child rows as the charts are made. One stays null if
	// its chart is not made, hence the null test in on_update.
	element* workforce_chart = nullptr;
	element* ideology_chart = nullptr;
	element* culture_chart = nullptr;
};

} // namespace

owned_element make_province_statistics_panel(sys::state& s, element_definition_id id) {
	return make_element<province_statistics_window>(s, id);
}

} // namespace ui
