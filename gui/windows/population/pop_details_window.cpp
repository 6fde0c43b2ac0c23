// The pop details panel of the population window: one pop's fields, its expected moves, the types
// it may promote into and the goods it needs.
#include <algorithm>
#include <cmath>

#include "core/state.hpp"
#include "gui/values/name_texts.hpp"
#include "descriptions/conditions/value_modifiers.hpp"
#include "descriptions/explanations/pop_texts.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/values/factory_values.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/windows/population/pop_distributions.hpp"
#include "gui/windows/population/population_window.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

// Shows one chosen pop in a single panel. A pop_details_request arrives by broadcast, is stored in
// request and starts an update; shown_pop turns it into a valid pop id, and on_update pushes
// costs, promotion targets and needs into children kept as members. Other children work the
// opposite way: they ask upwards for a pop, type, religion, province or nation, and on_message
// answers from the same shown_pop. Children are picked by name from constexpr tables.
dcon::nation_id owner_of(sys::state const& state, dcon::pop_id p) noexcept {
	return state.container.province_ownership.nation[state.container.pop_get_province(p)];
}

std::string whole(float v) {
	return text::format_integer(truncated(v));
}
// An empty text stands for no pop, which keeps it apart from a real estimate of 0. The two
// migration texts below follow the same rule.
std::string internal_migration(sys::state& state, element& self) {
	auto const p = pop_of(state, self);
	return p ? whole(demographics::get_estimated_internal_migration(state, p)) : std::string();
}
std::string colonial_migration(sys::state& state, element& self) {
	auto const p = pop_of(state, self);
	return p ? whole(demographics::get_estimated_colonial_migration(state, p)) : std::string();
}
std::string emigration(sys::state& state, element& self) {
	auto const p = pop_of(state, self);
	return p ? whole(demographics::get_estimated_emigration(state, p)) : std::string();
}
// The people who change type go up or down, never both: the other figure is 0.
std::string promotions(sys::state& state, element& self) {
	// One estimate serves both texts and the direction test decides which shows it: with an
	// estimate of 120 and the test true, promotions gives 120 and demotions 0. Both must use the
	// same test, or the number could appear twice or not at all.
	auto const p = pop_of(state, self);
	if(!p)
		return std::string();
	return whole(demographics::estimated_type_change_is_promotion(state, p) ? demographics::get_estimated_promotion(state, p) : 0.0f);
}
std::string demotions(sys::state& state, element& self) {
	auto const p = pop_of(state, self);
	if(!p)
		return std::string();
	return whole(demographics::estimated_type_change_is_promotion(state, p) ? 0.0f : demographics::get_estimated_promotion(state, p));
}

// A piece of the definition the panel does not show.
class hidden_text : public simple_text {
public:
	void on_create(sys::state& state) override {
		simple_text::on_create(state);
		set_visible(state, false);
	}
};

// The table rows hold function pointers, which cannot carry an argument, so the kind of bar is a
// template parameter and each kind gives its own function to point at. movement_child does the
// same with the issue type.
template<pop_value_bar::value_kind Kind>
owned_element bar_child(pop_details_window&, sys::state& state, element_definition_id id) {
	return make_element<pop_value_bar>(state, id, Kind);
}
template<uint8_t IssueType>
owned_element movement_child(window&, sys::state& state, element_definition_id id) {
	return make_element<pop_movement_icon>(state, id, IssueType);
}

constexpr child_row<window> rebel_children[] = {
	{"rebel_faction", &child_of<window, pop_movement_name_text>},
	{"rebel_faction_icon", &child_of<window, pop_rebel_faction_icon>},
	{"pop_movement_social_icon", &movement_child<2>},
	{"pop_movement_political_icon", &movement_child<1>},
	{"pop_movement_icon", &movement_child<1>},
};
static_assert(child_names_unique(rebel_children));
class pop_rebel_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override {
		return make_child_from<window>(rebel_children, *this, state, name, id);
	}
};

using W = pop_details_window;
// Rows with kept_child name a member of the panel that on_update later writes through. Both
// spellings of the luxury list lead to the same member, so on_update serves either name.
constexpr child_row<W> details_children[] = {
	{"close_button", &child_of<W, generic_close_button>},
	{"background", &child_of<W, draggable_target>},
	{"rebel_win", &child_of<W, pop_rebel_window>},
	{"pop_type_icon", &child_of<W, pop_type_icon>},
	{"pop_size", &child_of<W, pop_size_text>},
	{"pop_culture", &child_of<W, value_text<&pop_culture_name>>},
	{"pop_location", &child_of<W, value_text<&pop_location_name>>},
	{"growth_indicator", &child_of<W, pop_growth_indicator>},
	{"mil_value", &child_of<W, value_text<&pop_militancy>>},
	{"con_value", &child_of<W, value_text<&pop_consciousness>>},
	{"literacy_value", &child_of<W, value_text<&pop_literacy>>},
	{"icon_religion", &child_of<W, religion_icon>},
	{"pop_unemployment_bar", &bar_child<pop_value_bar::value_kind::unemployment>},
	{"lifeneed_progress", &bar_child<pop_value_bar::value_kind::life_needs>},
	{"eveneed_progress", &bar_child<pop_value_bar::value_kind::everyday_needs>},
	{"luxneed_progress", &bar_child<pop_value_bar::value_kind::luxury_needs>},
	{"religion", &child_of<W, religion_name_text>},
	{"internal_migration_label", &child_of<W, pop_explained<simple_text, &describe_migration>>},
	{"internal_migration_val", &child_of<W, pop_explained<value_text<&internal_migration>, &describe_migration>>},
	{"colonial_migration_label", &child_of<W, pop_explained<simple_text, &describe_colonial_migration>>},
	{"colonial_migration_val", &child_of<W, pop_explained<value_text<&colonial_migration>, &describe_colonial_migration>>},
	{"external_migration_label", &child_of<W, pop_explained<simple_text, &describe_emigration>>},
	{"external_migration_val", &child_of<W, pop_explained<value_text<&emigration>, &describe_emigration>>},
	{"promotions_label", &child_of<W, pop_explained<simple_text, &describe_promotion_demotion>>},
	{"demotions_label", &child_of<W, pop_explained<simple_text, &describe_promotion_demotion>>},
	{"promotions_val", &child_of<W, pop_explained<value_text<&promotions>, &describe_promotion_demotion>>},
	{"demotions_val", &child_of<W, pop_explained<value_text<&demotions>, &describe_promotion_demotion>>},
	{"money_value", &child_of<W, hidden_text>},
	{"money_label", &child_of<W, hidden_text>},
	{"income_label", &child_of<W, hidden_text>},
	{"income_value", &child_of<W, hidden_text>},
	{"expenses_value", &kept_child<W, simple_text, &W::expenses>},
	{"bank_value", &kept_child<W, simple_text, &W::bank>},
	{"life_needs_list", &kept_child<W, pop_needs_list, &W::life_needs>},
	{"everyday_needs_list", &kept_child<W, pop_needs_list, &W::everyday_needs>},
	{"luxury_needs_list", &kept_child<W, pop_needs_list, &W::luxury_needs>},
	{"luxuary_needs_list", &kept_child<W, pop_needs_list, &W::luxury_needs>},
};
static_assert(child_names_unique(details_children));

constexpr child_row<pop_promotion_item> promotion_children[] = {
	{"pop_type", &child_of<pop_promotion_item, pop_type_icon>},
	{"percentage", &kept_child<pop_promotion_item, pop_promotion_percentage, &pop_promotion_item::percentage>},
};
static_assert(child_names_unique(promotion_children));

constexpr child_row<pop_needs_entry_row> need_children[] = {
	{"goods_type", &child_of<pop_needs_entry_row, commodity_icon>},
	{"value", &kept_child<pop_needs_entry_row, simple_text, &pop_needs_entry_row::value>},
};
static_assert(child_names_unique(need_children));

} // namespace

// ---- what the panel computes ----

void fill_pop_needs(sys::state const& state, dcon::pop_id p, std::vector<pop_need_entry>& life,
		std::vector<pop_need_entry>& everyday, std::vector<pop_need_entry>& luxury) {
	// Clearing comes before the early exits, so a caller that reuses its vectors is not left with
	// the needs of an earlier pop.
	life.clear();
	everyday.clear();
	luxury.clear();
	auto const& c = state.container;
	auto const& d = state.defines;
	auto const n = owner_of(state, p);
	auto const t = c.pop.poptype[p];
	if(!t)
		return;
	// A scaling factor of 0 or less lists nothing rather than dividing by it.
	if(!(d.bramo_needs_scaling_factor > 0.0f))
		return;
	// With a size of 1000 and a scaling factor of 200, per is 5; a life need of 0.4 and a life
	// scale of 1.5 then give 0.4 * 5 * 1.5 = 3.0.
	float const per = c.pop.size[p] / d.bramo_needs_scaling_factor;
	auto const& active = c.nation.active_building;
	for(uint32_t i = 0; i < c.commodity_size(); ++i) {
		auto const k = dcon::commodity_id::from_index(i);
		auto const key = c.commodity.key_factory[k];
		// The key is compared with key_count before active.get, which keeps the lookup within the
		// table. Without an owner, or without a key_factory, nothing counts as unlocked and the
		// commodity is listed only if it is available from the start.
		bool const unlocked = key && n && key.value <= active.key_count() && active.get(n, key);
		if(!c.commodity.is_available_from_start.get(k) && !unlocked)
			continue;
		float const l = c.pop_type.life_needs.get(t, k) * per * d.bramo_lf_needs_scale;
		float const e = c.pop_type.everyday_needs.get(t, k) * per * d.bramo_ev_needs_scale;
		float const x = c.pop_type.luxury_needs.get(t, k) * per * d.bramo_lx_needs_scale;
		if(l > 0.0f)
			life.push_back(pop_need_entry{k, l});
		if(e > 0.0f)
			everyday.push_back(pop_need_entry{k, e});
		if(x > 0.0f)
			luxury.push_back(pop_need_entry{k, x});
	}
}

// Multiplies the owner's effective price by the sum of the type's three needs and adds this up
// over the commodities. The needs are taken as the type states them: the pop's size, the scales
// and the unlock test of fill_pop_needs play no part. Without an owner there are no prices to
// read, so the result is 0.
float pop_needs_cost(sys::state const& state, dcon::pop_id p) noexcept {
	auto const& c = state.container;
	auto const n = owner_of(state, p);
	auto const t = c.pop.poptype[p];
	if(!n || !t)
		return 0.0f;
	float sum = 0.0f;
	for(uint32_t i = 0; i < c.commodity_size(); ++i) {
		auto const k = dcon::commodity_id::from_index(i);
		sum += c.nation.effective_prices.get(n, k) *
			(c.pop_type.life_needs.get(t, k) + c.pop_type.everyday_needs.get(t, k) + c.pop_type.luxury_needs.get(t, k));
	}
	return sum;
}

// Two passes are needed: share first holds the raw chance and can become a fraction only once the
// total is known. Chances of 0.3 and 0.1 give a total of 0.4 and shares of 0.75 and 0.25. The
// targets stay in pop type order, not sorted by share.
void pop_promotion_targets(sys::state const& state, dcon::pop_id p, std::vector<pop_promotion_target>& out) {
	out.clear();
	auto const& c = state.container;
	auto const& table = c.pop_type.promotion;
	auto const from = c.pop.poptype[p];
	if(!from)
		return;
	float total = 0.0f;
	for(uint32_t i = 0; i < c.pop_type_size(); ++i) {
		auto const x = dcon::pop_type_id::from_index(i);
		if(x.value > table.key_count())
			break;
		auto const k = table.get(from, x);
		if(!k)
			continue;
		// Negative results are raised to 0 and then dropped by the test below, so they cannot
		// lower the total: -0.2 and 0.4 leave one target with the whole share.
		float const chance = std::max(0.0f, trigger::evaluate_additive_modifier(state, k, p.index(), p.index(), -1));
		// NaN counts as no chance.
		if(!(chance > 0.0f))
			continue;
		out.push_back(pop_promotion_target{x, k, chance});
		total += chance;
	}
	for(auto& target : out)
		target.share = total > 0.0f ? target.share / total : 0.0f;
}

// ---- the promotion items and needs rows ----

void pop_promotion_percentage::on_update(sys::state& state) {
	set_button_text(state, text::format_percentage(share, 1));
}
tooltip_behavior pop_promotion_percentage::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void pop_promotion_percentage::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	// The id was stored at the panel's last update and the pop may have gone since, so it is
	// checked again before the modifier is described for it.
	if(!pop || !state.container.pop_is_valid(pop))
		return;
	// Evaluated as the promotion draws it: the pop as primary and this, no from.
	additive_value_modifier_description(state, contents, modifier, pop.index(), pop.index(), -1);
}

owned_element pop_promotion_item::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<pop_promotion_item>(promotion_children, *this, state, name, id);
}
// The panel answers the same question with the shown pop's own type. The item has to answer first,
// with the target type, or its icon would show the type the pop already has.
message_result pop_promotion_item::on_message(sys::state&, typed_payload& payload) {
	if(answer(payload, dcon::pop_type_id(type)))
		return message_result::consumed;
	return message_result::unseen;
}

owned_element pop_needs_entry_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<pop_needs_entry_row>(need_children, *this, state, name, id);
}
void pop_needs_entry_row::on_update(sys::state& state) {
	if(value)
		value->set_text(state, text::format_float(content.amount, 1));
}
message_result pop_needs_entry_row::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, dcon::commodity_id(content.commodity)))
		return message_result::consumed;
	return listbox_row<pop_need_entry>::on_message(state, payload);
}

// A movement takes precedence: once one is found the method returns and the rebel faction is not
// looked at. Within a movement the issue option is tried before independence. A pop with neither
// movement nor faction gets an empty text, which clears the name of the previous pop.
void pop_movement_name_text::on_update(sys::state& state) {
	auto const p = pop_of(state, *this);
	if(!p) {
		set_text(state, "");
		return;
	}
	auto const& c = state.container;
	if(auto const m = c.pop_get_movement(p)) {
		if(auto const o = c.movement.associated_issue_option[m]) {
			set_text(state, text::key_to_plain_string(state, c.issue_option.movement_name[o]));
		} else if(auto const identity = c.movement.associated_independence[m]) {
			text::substitution_map map;
			map.add(text::variable::country_adj, c.national_identity.adjective[identity]);
			set_text(state, text::resolve_key_name_string(state,
				is_cultural_union(state, identity) ? "nationalist_union_movement" : "nationalist_liberation_movement", map));
		}
		return;
	}
	if(auto const f = c.pop_get_rebel_faction(p)) {
		text::substitution_map map;
		// Ruler, culture and defection target are each optional, and the map receives just those
		// the faction has. The target's adjective goes in under two variables, so the name text
		// can use either.
		auto const within = c.rebel_faction_get_ruler(f);
		if(within)
			map.add(text::variable::country, text::get_adjective(state, within));
		if(auto const culture = c.rebel_faction.primary_culture[f])
			map.add(text::variable::culture, c.culture.name[culture]);
		if(auto const target = c.rebel_faction.defection_target[f]) {
			map.add(text::variable::indep, c.national_identity.adjective[target]);
			map.add(text::variable::union_adj, c.national_identity.adjective[target]);
		}
		set_text(state, text::resolve_string(state, c.rebel_type.name[c.rebel_faction.type[f]], map));
		return;
	}
	set_text(state, "");
}

// ---- the panel ----

dcon::pop_id pop_details_window::shown_pop(sys::state const& state) const noexcept {
	// on_update and on_message both take the pop from here, so what is drawn and what the children
	// are told cannot disagree. A show value other than 1 gives a null id even when the pop is
	// valid.
	auto const p = dcon::pop_id::from_value(request.pop);
	// A pop removed since it was chosen is no longer shown: its id may be past the pops in use.
	return request.show == 1 && state.container.pop_is_valid(p) ? p : dcon::pop_id{};
}

owned_element pop_details_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<pop_details_window>(details_children, *this, state, name, id);
}

void pop_details_window::on_create(sys::state& state) {
	window::on_create(state);
	set_visible(state, false);
	auto const item_id = definition_or_report(state, "pop_promotion_item");
	for(int32_t k = 0; item_id && k < promotion_item_count; ++k) {
		auto made = make_element<pop_promotion_item>(state, item_id);
		if(!made)
			break;
		// The items stand side by side from 312: with a width of 40 they are at 312, 352, 392 and
		// so on. The clamp keeps the sum within the 16-bit position field before it is narrowed.
		int32_t const x = 312 + k * made->base_data.size_x;
		made->base_data.position_x = int16_t(std::clamp(x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		made->base_data.position_y = 153;
		made->parent = this;
		made->set_visible(state, false);
		// The raw pointer is taken before the move, since made is empty afterwards. The panel's
		// children own the item; promotion_items just refers to it.
		promotion_items.push_back(made.get());
		add_child_to_front(std::move(made));
	}
	add_distribution_windows(state, *this, true, "popdetaildistribution_start", "popdetaildistribution_offset",
		distribution_windows);
}

void pop_details_window::on_update(sys::state& state) {
	if(request.show != 1)
		return;
	auto const p = shown_pop(state);
	if(!p) {
		set_visible(state, false);
		return;
	}
	if(expenses)
		expenses->set_text(state, text::format_money(pop_needs_cost(state, p)));
	if(bank)
		bank->set_text(state, text::format_money(state.container.pop.savings[p]));

	// thread_local keeps the vectors' storage between updates. Their contents do not carry over,
	// because pop_promotion_targets and fill_pop_needs clear them first.
	thread_local std::vector<pop_promotion_target> targets;
	pop_promotion_targets(state, p, targets);
	for(size_t k = 0; k < promotion_items.size(); ++k) {
		auto* item = promotion_items[k];
		// Items beyond the targets are hidden. Targets beyond the items get no item, yet their
		// chances were part of the total, so the shares on screen can add up to less than 1.
		if(k >= targets.size()) {
			item->set_visible(state, false);
			continue;
		}
		item->type = targets[k].type;
		if(item->percentage) {
			item->percentage->pop = p;
			item->percentage->modifier = targets[k].modifier;
			item->percentage->share = targets[k].share;
		}
		if(item->is_visible())
			item->dispatch_update(state);
		else
			item->set_visible(state, true);
	}

	thread_local std::vector<pop_need_entry> life, everyday, luxury;
	fill_pop_needs(state, p, life, everyday, luxury);
	// The two arrays pair each list with its entries by position and have to keep the same order.
	// The entries are copied, not moved, so the thread-local vectors keep their storage.
	pop_needs_list* const lists[] = {life_needs, everyday_needs, luxury_needs};
	std::vector<pop_need_entry>* const entries[] = {&life, &everyday, &luxury};
	for(int32_t i = 0; i < 3; ++i) {
		if(!lists[i])
			continue;
		lists[i]->items = *entries[i];
		lists[i]->update_rows(state);
	}
}

// Takes the mouse whatever the position or kind of probe, so the panel itself counts as hit even
// where no child does.
message_result pop_details_window::test_mouse(sys::state&, int32_t, int32_t, mouse_probe) {
	return message_result::consumed;
}

message_result pop_details_window::on_broadcast(sys::state& state, typed_payload& payload) {
	if(auto const* r = payload.get<pop_details_request>()) {
		request = *r;
		dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}

// Without a shown pop nothing is answered, so a child that asks here gets no pop. The answers are
// tried in turn and the first that fits the payload ends the chain. The nation given is the local
// player's, not the owner of the pop's province.
message_result pop_details_window::on_message(sys::state& state, typed_payload& payload) {
	auto const p = shown_pop(state);
	if(!p)
		return message_result::unseen;
	auto const& c = state.container;
	if(answer(payload, dcon::pop_id(p))
			|| answer(payload, dcon::religion_id(c.pop.religion[p]))
			|| answer(payload, dcon::pop_type_id(c.pop.poptype[p]))
			|| answer(payload, [&] { return dcon::province_id(c.pop_get_province(p)); })
			|| answer(payload, dcon::nation_id(state.local_player_nation)))
		return message_result::consumed;
	return message_result::unseen;
}

} // namespace ui
