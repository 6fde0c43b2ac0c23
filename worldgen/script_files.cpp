// Events, decisions, on_actions and stored conditions: events told by their themes, decisions with a
// realistic mix of conditions and effects.
#include <algorithm>
#include <cmath>

#include <utility>

#include "worldgen/event_themes.hpp"
#include "worldgen/world.hpp"

namespace worldgen {

namespace {

// Writes conditions and effects at an indentation, drawing names from the world.
class script_writer {
public:
	script_writer(world const& w, rng& r, std::vector<std::string> const& flags) : w(w), r(r), flags(flags) {
		for(auto const& g : w.goods)
			if(g.raw)
				raw_goods.push_back(g.name);
	}

	std::string tag() { return w.nations[r.below(uint32_t(w.nations.size()))].tag; }
	std::string flag() { return r.pick(flags); }
	std::string modifier() { return r.pick(w.event_modifiers); }
	// A good the land yields: a province's gatherers are never turned to a good the factories make.
	std::string raw_good() { return raw_goods.empty() ? w.goods.front().name : r.pick(raw_goods); }
	std::string land_province() { return std::to_string(1 + r.below(w.land_count)); }

	std::string nation_condition(std::string const& in, int32_t depth) {
		switch(r.below(depth > 0 ? 26 : 20)) {
		case 0: return in + "year = " + std::to_string(r.between(1836, 1900)) + "\n";
		case 1: return in + "prestige = " + std::to_string(r.between(5, 80)) + "\n";
		case 2: return in + "has_country_flag = " + flag() + "\n";
		case 3: return in + "NOT = { has_country_flag = " + flag() + " }\n";
		case 4: return in + "has_global_flag = " + flag() + "\n";
		case 5: return in + "war = " + (r.percent(50) ? "yes" : "no") + "\n";
		case 6: return in + "is_greater_power = yes\n";
		case 7: return in + "civilized = " + (r.percent(70) ? "yes" : "no") + "\n";
		case 8: return in + "tag = " + tag() + "\n";
		case 9: return in + "owns = " + land_province() + "\n";
		case 10: return in + "primary_culture = " + w.cultures[r.below(uint32_t(w.cultures.size()))].name + "\n";
		case 11: return in + "religion = " + w.religions[r.below(uint32_t(w.religions.size()))].name + "\n";
		case 12: return in + "has_country_modifier = " + modifier() + "\n";
		case 13: return in + "war_exhaustion = " + std::to_string(r.between(5, 40)) + "\n";
		case 14: return in + "literacy = " + decimal(r.between(10, 90), 2) + "\n";
		case 15: return in + "average_militancy = " + std::to_string(r.between(1, 7)) + "\n";
		case 16: return in + "money = " + std::to_string(r.between(1, 100) * 1000) + "\n";
		case 17: return in + "government = " + r.pick(w.governments) + "\n";
		case 18: return in + "plurality = " + std::to_string(r.between(5, 60)) + "\n";
		case 19: return in + "is_vassal = no\n";
		case 20: {
			std::string s = in + (r.percent(50) ? "OR" : "AND") + " = {\n";
			s += nation_condition(in + "\t", depth - 1) + nation_condition(in + "\t", depth - 1);
			return s + in + "}\n";
		}
		case 21:
			return in + "any_owned_province = {\n" + province_condition(in + "\t", depth - 1) + province_condition(in + "\t", 0) +
				in + "}\n";
		case 22: return in + "capital_scope = {\n" + province_condition(in + "\t", 0) + in + "}\n";
		// Walks over every owned province and its core holders, compared with the scope's own nation.
		case 23: return in + "any_owned_province = { any_core = { primary_culture = THIS civilized = no } }\n";
		case 24: return in + "NOT = { any_owned_province = { NOT = { is_core = THIS } any_core = { is_greater_power = yes } } }\n";
		default: return in + "NOT = {\n" + nation_condition(in + "\t", depth - 1) + in + "}\n";
		}
	}

	std::string province_condition(std::string const& in, int32_t depth) {
		switch(r.below(depth > 0 ? 9 : 7)) {
		case 0: return in + "is_capital = " + (r.percent(50) ? "yes" : "no") + "\n";
		case 1: return in + "is_core = " + tag() + "\n";
		case 2: return in + "life_rating = " + std::to_string(r.between(15, 40)) + "\n";
		case 3: return in + "trade_goods = " + w.goods[size_t(r.below(uint32_t(w.goods.size())))].name + "\n";
		case 4: return in + "is_coastal = yes\n";
		case 5: return in + "continent = " + r.pick(w.continents) + "\n";
		case 6: return in + "has_province_modifier = " + modifier() + "\n";
		// From the province to its owner, over the owner's provinces and their core holders.
		case 7: return in + "owner = { any_owned_province = { any_core = { primary_culture = THIS } is_core = THIS } }\n";
		default: return in + "owner = {\n" + nation_condition(in + "\t", depth - 1) + in + "}\n";
		}
	}

	std::string nation_effect(std::string const& in, int32_t depth) {
		switch(r.below(depth > 0 ? 21 : 16)) {
		// An event's or a decision's prestige: a point or two either way. The events a nation happens
		// to meet again and again must not outweigh its standing.
		case 0: return in + "prestige = " + std::to_string(r.between(-2, 2)) + "\n";
		// Money and research: never more than an event's option gives.
		case 1: return in + "treasury = " + std::to_string(r.between(-event_amounts::largest_money, event_amounts::largest_money)) + "\n";
		case 2: return in + "badboy = " + decimal(r.between(1, 30), 1) + "\n";
		case 3: return in + "plurality = " + decimal(r.between(-20, 20), 1) + "\n";
		case 4: return in + "research_points = " + std::to_string(r.between(1, event_amounts::largest_research)) + "\n";
		case 5: return in + "set_country_flag = " + flag() + "\n";
		case 6: return in + "clr_country_flag = " + flag() + "\n";
		case 7: return in + "set_global_flag = " + flag() + "\n";
		case 8:
			return in + "add_country_modifier = {\n" + in + "\tname = " + modifier() + "\n" + in + "\tduration = " +
				std::to_string(r.between(1, 36) * 30) + "\n" + in + "}\n";
		case 9: return in + "war_exhaustion = " + std::to_string(r.between(-5, 5)) + "\n";
		case 10: return in + "treasury = " + std::to_string(r.between(1, event_amounts::largest_money)) + "\n";
		case 11: return in + "remove_country_modifier = " + modifier() + "\n";
		// A share of the nation's own research of a year: a twentieth at most, which stays below the
		// bound for a nation that researches up to twice the median great power.
		case 12: return in + "years_of_research = " + decimal(r.between(1, 5), 2) + "\n";
		case 13: return in + "capital_scope = {\n" + province_effect(in + "\t", 0) + in + "}\n";
		case 14: return in + "political_reform = " + political_option() + "\n";
		case 15: return in + "any_pop = {\n" + in + "\tmilitancy = " + std::to_string(r.between(-2, 2)) + "\n" + in + "}\n";
		case 16: {
			std::string s = in + "random_list = {\n";
			s += in + "\t" + std::to_string(r.between(10, 90)) + " = {\n" + nation_effect(in + "\t\t", 0) + in + "\t}\n";
			s += in + "\t" + std::to_string(r.between(10, 90)) + " = {\n" + nation_effect(in + "\t\t", 0) + in + "\t}\n";
			return s + in + "}\n";
		}
		case 17: {
			std::string s = in + "any_owned = {\n" + in + "\tlimit = {\n" + province_condition(in + "\t\t", 0) + in + "\t}\n";
			bool const was = over_many;
			over_many = true;
			s += province_effect(in + "\t", depth - 1) + in + "}\n";
			over_many = was;
			return s;
		}
		case 18: return in + "random_owned = {\n" + province_effect(in + "\t", depth - 1) + in + "}\n";
		// Moves every pop's support towards an issue option.
		case 19: return in + "dominant_issue = { value = " + any_option() + " factor = 0.05 }\n";
		default:
			return in + "if = {\n" + in + "\tlimit = {\n" + nation_condition(in + "\t\t", 0) + in + "\t}\n" +
				nation_effect(in + "\t", depth - 1) + in + "}\n";
		}
	}

	std::string province_effect(std::string const& in, int32_t depth) {
		switch(r.below(depth > 0 ? 9 : 8)) {
		case 0: return in + "life_rating = " + std::to_string(r.between(-3, 3)) + "\n";
		case 1:
			return in + "add_province_modifier = {\n" + in + "\tname = " + modifier() + "\n" + in + "\tduration = " +
				std::to_string(r.between(1, 24) * 30) + "\n" + in + "}\n";
		case 2: return in + "fort = 1\n";
		case 3: return in + "railroad = 1\n";
		// One province's gatherers turn to another good; never every owned province at once, which
		// would pile a nation's land onto one good beyond what anyone buys.
		case 4: return over_many ? province_effect(in, depth) : in + "trade_goods = " + raw_good() + "\n";
		case 5: return in + "set_province_flag = " + flag() + "\n";
		case 6: return in + "rgo_size = " + std::to_string(r.between(1, 2)) + "\n";
		case 7: return in + "any_pop = {\n" + in + "\tconsciousness = " + std::to_string(r.between(-2, 2)) + "\n" + in + "}\n";
		default: return in + "owner = {\n" + nation_effect(in + "\t", depth - 1) + in + "}\n";
		}
	}

	// An option of the issues that pops hold opinions on.
	std::string any_option() {
		std::vector<std::string const*> options;
		for(auto const& is : w.issues)
			if(is.group < 3)
				for(auto const& o : is.options)
					options.push_back(&o);
		return *options[r.below(uint32_t(options.size()))];
	}

	std::string political_option() {
		std::vector<std::string const*> options;
		for(auto const& is : w.issues)
			if(is.group == 1)
				for(auto const& o : is.options)
					options.push_back(&o);
		return *options[r.below(uint32_t(options.size()))];
	}

private:
	world const& w;
	rng& r;
	std::vector<std::string> const& flags;
	std::vector<std::string> raw_goods;
	bool over_many = false; // writing an effect that runs in every province of a selection
};

// ---- events ----

// The amounts an event's option gives or takes, drawn in [largest / 4, largest].
int32_t drawn_amount(rng& r, int32_t largest) {
	return r.between(std::max(1, largest / 4), largest);
}

// A theme's effect lines with the world's amounts in place of their placeholders, each line at the
// indentation.
std::string effect_lines(std::string_view effect, rng& r, std::string const& in) {
	std::string s;
	while(!effect.empty()) {
		auto const end = std::min(effect.find('\n'), effect.size());
		std::string line(effect.substr(0, end));
		effect.remove_prefix(std::min(end + 1, effect.size()));
		for(auto const& [placeholder, largest] : { std::pair<std::string_view, int32_t>{ "{gain}", event_amounts::largest_money },
				 { "{cost}", event_amounts::largest_money }, { "{small_cost}", event_amounts::largest_money / 3 },
				 { "{research}", event_amounts::largest_research } })
			for(auto at = line.find(placeholder); at != std::string::npos; at = line.find(placeholder))
				line.replace(at, placeholder.size(), std::to_string(drawn_amount(r, largest)));
		s += in + line + "\n";
	}
	return s;
}

// What the plan says of one event: its theme and, for an event that happens by its own chance,
// the event its chosen option fires (0 for none).
struct planned_event {
	uint32_t id = 0;
	event_theme const* theme = nullptr;
	bool triggered_only = false;
	uint32_t follow_up = 0;
	std::string_view on_action; // for an event an on_actions list fires
};

// The events of one kind by id: first one for each on_actions theme, then events that happen by
// their own chance, each followed by its follow-up when its theme has one. Every event that only
// others fire is thus named by an on_actions list or by an option.
template<size_t themes_n, size_t follow_ups_n, size_t on_actions_n>
std::vector<planned_event> plan_events(rng& r, uint32_t first_id, uint32_t count, event_theme const (&themes)[themes_n],
	event_theme const (&follow_ups)[follow_ups_n], on_action_theme const (&on_actions)[on_actions_n]) {
	std::vector<planned_event> plan;
	auto add_follow_up = [&](event_theme const& theme) {
		if(theme.follow_up >= 0 && plan.size() < count) {
			plan.back().follow_up = first_id + uint32_t(plan.size());
			plan.push_back(planned_event{ first_id + uint32_t(plan.size()), &follow_ups[theme.follow_up], true, 0, {} });
		}
	};
	for(size_t i = 0; i < on_actions_n && plan.size() + 2 < count; ++i) {
		plan.push_back(planned_event{ first_id + uint32_t(plan.size()), &on_actions[i].theme, true, 0, on_actions[i].on_action });
		add_follow_up(on_actions[i].theme);
	}
	while(plan.size() < count) {
		auto const& theme = themes[r.below(uint32_t(themes_n))];
		plan.push_back(planned_event{ first_id + uint32_t(plan.size()), &theme, false, 0, {} });
		add_follow_up(theme);
	}
	return plan;
}

// Conditions that may stand beside a theme's own without saying anything the text contradicts.
std::string extra_nation_condition(world const& w, rng& r) {
	switch(r.below(7)) {
	case 0: return "prestige = " + std::to_string(r.between(5, 30));
	case 1: return "NOT = { war_exhaustion = " + std::to_string(r.between(10, 30)) + " }";
	case 2: return "civilized = yes";
	case 3: return "capital_scope = { is_coastal = yes }";
	case 4: return "any_owned_province = { trade_goods = " + w.goods[size_t(r.below(uint32_t(w.goods.size())))].name + " }";
	case 5: return "NOT = { average_militancy = " + std::to_string(r.between(4, 7)) + " }";
	default: return "literacy = " + decimal(r.between(5, 40), 2);
	}
}
std::string extra_province_condition(world const& w, rng& r) {
	switch(r.below(5)) {
	case 0: return "life_rating = " + std::to_string(r.between(15, 35));
	case 1: return "continent = " + r.pick(w.continents);
	case 2: return "owner = { war = no }";
	case 3: return "is_capital = no";
	default: return "NOT = { life_rating = " + std::to_string(r.between(35, 45)) + " }";
	}
}

// A mean time's modifiers: events of peace come less often at war, and a great power, which has
// many provinces and many readers of its news, hears less of each matter.
std::string mtth_modifier(bool is_national, rng& r) {
	auto const factor = [&](int32_t lo, int32_t hi) { return "\t\tmodifier = {\n\t\t\tfactor = " + decimal(r.between(lo, hi), 2) + "\n"; };
	if(is_national) {
		switch(r.below(3)) {
		case 0: return factor(120, 200) + "\t\t\twar = yes\n\t\t}\n";
		case 1: return factor(110, 150) + "\t\t\tis_greater_power = yes\n\t\t}\n";
		default: return factor(75, 95) + "\t\t\tprestige = " + std::to_string(r.between(10, 40)) + "\n\t\t}\n";
		}
	}
	if(r.percent(50))
		return factor(75, 95) + "\t\t\tis_capital = yes\n\t\t}\n";
	return factor(120, 200) + "\t\t\towner = { is_greater_power = yes }\n\t\t}\n";
}

// One event of the plan, with its texts added to the localisation.
// `kind_count` is the number of events of its kind (national or provincial) the world has.
std::string event_text(world const& w, rng& r, bool is_national, uint32_t kind_count, planned_event const& e, std::string& localisation) {
	auto const& t = *e.theme;
	std::string const key = "EVT" + std::to_string(e.id);
	localisation += localisation_line(key + "_NAME", std::string(t.title)) + localisation_line(key + "_DESC", std::string(t.description));
	std::string s = std::string(is_national ? "country_event" : "province_event") + " = {\n\tid = " + std::to_string(e.id) +
		"\n\ttitle = \"" + key + "_NAME\"\n\tdesc = \"" + key + "_DESC\"\n\tpicture = \"" + std::string(t.key) + "\"\n";
	std::string trigger = effect_lines(t.trigger, r, "\t\t");
	if(e.triggered_only) {
		s += "\tis_triggered_only = yes\n";
		// An on_actions list fires the event only where its condition holds.
		if(!trigger.empty())
			s += "\n\ttrigger = {\n" + trigger + "\t}\n";
	} else {
		if(r.percent(60))
			trigger += "\t\t" + (is_national ? extra_nation_condition(w, r) : extra_province_condition(w, r)) + "\n";
		if(!trigger.empty())
			s += "\n\ttrigger = {\n" + trigger + "\t}\n";
		// A province event is tried in every province its condition holds in: it takes millennia to
		// happen in one, so that a nation of many provinces sees one now and then and not every month.
		auto const scaled = [&](int32_t least, int32_t most, uint32_t full) {
			return std::to_string(std::max<int64_t>(1, std::llround(double(r.between(least, most)) * double(kind_count) / double(full))));
		};
		s += "\n\tmean_time_to_happen = {\n";
		if(is_national)
			s += "\t\tmonths = " +
				scaled(event_amounts::national_months_least, event_amounts::national_months_most, event_amounts::full_national_events) + "\n";
		else
			s += "\t\tyears = " +
				scaled(event_amounts::provincial_years_least, event_amounts::provincial_years_most, event_amounts::full_provincial_events) +
				"\n";
		int32_t const modifiers = r.between(0, 2);
		for(int32_t m = 0; m < modifiers; ++m)
			s += mtth_modifier(is_national, r);
		s += "\t}\n";
	}
	int32_t options = 0;
	for(auto const& o : t.options)
		options += o.answer.empty() ? 0 : 1;
	for(int32_t o = 0; o < options; ++o) {
		auto const& option = t.options[size_t(o)];
		std::string const option_key = key + "_" + char('A' + o);
		localisation += localisation_line(option_key, std::string(option.answer));
		s += "\n\toption = {\n\t\tname = \"" + option_key + "\"\n" + effect_lines(option.effect, r, "\t\t");
		if(e.follow_up && (o == t.follow_option || t.follow_option < 0))
			s += std::string(is_national ? "\t\tcountry_event" : "\t\tprovince_event") + " = { id = " + std::to_string(e.follow_up) +
				" days = " + std::to_string(t.follow_days > 0 ? t.follow_days : r.between(20, 60)) + " }\n";
		if(options > 1)
			s += "\t\tai_chance = { factor = " + std::to_string(r.between(1, 5)) + " }\n";
		s += "\t}\n";
	}
	return s + "}\n";
}
} // namespace

void write_script_files(world& w, rng& r, name_maker& names, file_set& out) {
	std::vector<std::string> flags;
	for(int32_t i = 0; i < 60; ++i)
		flags.push_back(names.key(2, 3) + "_done");
	script_writer sw(w, r, flags);

	out["scripted triggers/generated_triggers.txt"] = "# Conditions written once and tested by name.\n"
		"is_elected_rule = {\n\tmain_parameter = nation\n\tOR = {\n\t\tgovernment = " + w.governments[1] +
		"\n\t\tgovernment = " + w.governments[2] + "\n\t}\n}\n"
		"is_strong_nation = {\n\tmain_parameter = nation\n\tprestige = 40\n\tis_greater_power = yes\n}\n";

	// Events: three national to one provincial, by the themes of what happens.
	uint32_t const total = w.size.events;
	uint32_t const provincial = total / 4;
	uint32_t const national = total - provincial;
	auto const national_plan = plan_events(r, 10000, national, national_themes, national_follow_ups, national_on_action_themes);
	auto const provincial_plan =
		plan_events(r, 60000, provincial, provincial_themes, provincial_follow_ups, provincial_on_action_themes);
	for(auto const& e : national_plan)
		if(e.triggered_only)
			w.triggered_only_national.push_back(e.id);
	for(auto const& e : provincial_plan)
		if(e.triggered_only)
			w.triggered_only_provincial.push_back(e.id);

	std::string localisation; // the events' titles, descriptions and options, then the decisions' names
	uint32_t const per_file = 25;
	for(uint32_t start = 0; start < total; start += per_file) {
		std::string file = "# Generated events " + std::to_string(start + 1) + " to " + std::to_string(std::min(total, start + per_file)) + ".\n";
		for(uint32_t e = start; e < std::min(total, start + per_file); ++e) {
			bool const is_national = e < national;
			auto const& planned = is_national ? national_plan[e] : provincial_plan[e - national];
			file += event_text(w, r, is_national, is_national ? national : provincial, planned, localisation) + "\n";
		}
		out["events/Generated" + std::to_string(start / per_file + 1) + ".txt"] = file;
	}

	// on_actions: each list names the events planned for it, with their weights.
	std::string on_actions = "# Events fired when things happen: chance = event id.\n";
	for(auto const* plan : { &national_plan, &provincial_plan }) {
		std::vector<std::string_view> keys;
		for(auto const& e : *plan)
			if(!e.on_action.empty() && std::find(keys.begin(), keys.end(), e.on_action) == keys.end())
				keys.push_back(e.on_action);
		for(auto const key : keys) {
			on_actions += std::string(key) + " = {\n";
			for(auto const& e : *plan)
				if(e.on_action == key)
					on_actions += "\t" + std::to_string(r.between(10, 100)) + " = " + std::to_string(e.id) + "\n";
			on_actions += "}\n";
		}
	}
	out["common/on_actions.txt"] = on_actions;

	// Decisions, 25 a file.
	uint32_t const decisions = w.size.decisions;
	for(uint32_t start = 0; start < decisions; start += per_file) {
		std::string file = "political_decisions = {\n";
		for(uint32_t d = start; d < std::min(decisions, start + per_file); ++d) {
			auto const name = names.key(2, 3) + "_decision";
			auto const title = words_of(name);
			localisation += localisation_line(name + "_title", title) + localisation_line(name + "_desc", title + ": the government may decide it.");
			auto const& own_flag = flags[d % flags.size()];
			file += "\t" + name + " = {\n\t\tpicture = \"decision_" + std::to_string(d % decision_picture_count) + "\"\n\t\tpotential = {\n\t\t\tNOT = { has_country_flag = " +
				own_flag + " }\n" + sw.nation_condition("\t\t\t", 1) + "\t\t}\n\t\tallow = {\n";
			int32_t const conditions = r.between(1, 3);
			for(int32_t c = 0; c < conditions; ++c)
				file += sw.nation_condition("\t\t\t", 2);
			file += "\t\t}\n\t\teffect = {\n\t\t\tset_country_flag = " + own_flag + "\n";
			int32_t const effects = r.between(1, 4);
			for(int32_t x = 0; x < effects; ++x)
				file += sw.nation_effect("\t\t\t", 2);
			file += "\t\t}\n\t\tai_will_do = {\n\t\t\tfactor = 1\n";
			if(r.percent(50))
				file += "\t\t\tmodifier = {\n\t\t\t\tfactor = 0\n" + sw.nation_condition("\t\t\t\t", 0) + "\t\t\t}\n";
			file += "\t\t}\n\t}\n";
		}
		out["decisions/Generated" + std::to_string(start / per_file + 1) + ".txt"] = file + "}\n";
	}
	out["localisation/generated_events.csv"] = localisation;
}

} // namespace worldgen
