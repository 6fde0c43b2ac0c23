// The generated world's localisation: a text for every name its data files give the builder to show
// (nations, provinces, states, peoples, politics, goods, technologies and their folders and
// categories, casus belli and their wars, factories, unit types).
#include <utility>

#include "worldgen/world.hpp"

namespace worldgen {

std::string words_of(std::string_view key) {
	std::string s(key);
	for(auto& c : s)
		if(c == '_')
			c = ' ';
	if(!s.empty() && s[0] >= 'a' && s[0] <= 'z')
		s[0] = char(s[0] - 'a' + 'A');
	return s;
}

std::string localisation_line(std::string const& key, std::string const& text) {
	return key + ";" + text + ";;;;;;;;;;;;;x\r\n";
}

namespace {

// The modifiers the rules apply by situation, by their fixed names, with their texts.
constexpr std::pair<std::string_view, std::string_view> rules_modifiers[] = { { "fort", "Fort" }, { "naval_base", "Naval Base" },
	{ "railroad", "Railroad" }, { "very_easy_player", "Very Easy (player)" }, { "easy_player", "Easy (player)" },
	{ "hard_player", "Hard (player)" }, { "very_hard_player", "Very Hard (player)" }, { "very_easy_ai", "Very Easy (computer)" },
	{ "easy_ai", "Easy (computer)" }, { "hard_ai", "Hard (computer)" }, { "very_hard_ai", "Very Hard (computer)" },
	{ "overseas", "Overseas" }, { "coastal", "Coastal" }, { "non_coastal", "Inland" }, { "coastal_sea", "Coastal Sea" },
	{ "sea_zone", "Sea" }, { "land_province", "Land" }, { "blockaded", "Blockaded" },
	{ "no_adjacent_controlled", "No Neighbouring Province Held" }, { "core", "Core" }, { "has_siege", "Under Siege" },
	{ "occupied", "Occupied" }, { "nationalism", "Nationalism" }, { "infrastructure", "Infrastructure" },
	{ "base_values", "Base Values" }, { "war", "At War" }, { "peace", "At Peace" }, { "disarming", "Disarmed" },
	{ "badboy", "Infamy" }, { "debt_default_to", "Defaulted on Debts" }, { "bad_debter", "Bad Debtor" },
	{ "great_power", "Great Power" }, { "second_power", "Secondary Power" }, { "civ_nation", "Civilised Nation" },
	{ "unciv_nation", "Uncivilised Nation" }, { "average_literacy", "Literacy" }, { "plurality", "Plurality" },
	{ "generalised_debt_default", "General Debt Default" }, { "total_occupation", "Totally Occupied" },
	{ "total_blockaded", "Totally Blockaded" }, { "in_bankrupcy", "Bankrupt" } };

// The names of the modifiers the files write under fixed names: terrains, climates, crimes, the
// triggered modifiers and the technology schools.
constexpr std::string_view fixed_modifiers[] = { "plains", "farmlands", "forest", "hills", "mountain", "desert", "marsh", "tundra",
	"ocean", "temperate", "cold", "arid", "tropical", "petty_smuggling", "road_banditry", "harbour_piracy", "forgery_rings",
	"trade_boom", "long_peace", "overstretched", "traditional_academic", "army_school", "navy_school", "commerce_school",
	"culture_school", "industry_school" };

// The unit types the files define and the builder's two base types, by their fixed names, with
// their texts.
constexpr std::pair<std::string_view, std::string_view> unit_types[] = { { "army_base", "Land Units" },
	{ "navy_base", "Naval Units" }, { "infantry", "Infantry" }, { "irregular", "Irregulars" },
	{ "artillery", "Artillery" }, { "cavalry", "Cavalry" }, { "frigate", "Frigate" }, { "ship_of_the_line", "Ship of the Line" },
	{ "transport", "Transport" } };

struct table {
	std::string text;
	void line(std::string const& key, std::string const& value) {
		text += localisation_line(key, value);
	}
	void named(std::string const& key) {
		line(key, words_of(key));
	}
};

} // namespace

void write_localisation_files(world const& w, file_set& out) {
	table t;
	for(auto const& n : w.nations) {
		t.line(n.tag, n.name);
		t.line(n.tag + "_ADJ", n.name + "ish");
		for(size_t k = 0; k < n.parties.size(); ++k)
			// Named as their members are ("Liberals"), short enough for a legend row.
			t.line(n.parties[k], words_of(w.ideologies[size_t(n.party_ideologies[k])]) + "s" +
				(k > 0 ? " " + std::to_string(k + 1) : std::string()));
	}
	for(auto const& p : w.provinces)
		t.line("PROV" + std::to_string(p.number), p.name);
	for(auto const& s : w.states) {
		// A state is named after its first province.
		auto const first = s.provinces.empty() ? std::string(s.name) : w.provinces[s.provinces.front() - 1].name;
		t.line(s.name, first);
	}
	t.line("BM_GEN_START", "The Generated Dawn");
	t.line("REB", "Rebels");
	t.line("REB_ADJ", "Rebel");

	for(auto const& g : w.culture_groups)
		t.named(g.name);
	for(auto const& c : w.cultures)
		t.named(c.name);
	for(auto const& g : w.religion_groups)
		t.named(g);
	for(auto const& r : w.religions)
		t.named(r.name);
	for(auto const p : pop_type_names)
		t.named(std::string(p));

	for(auto const& i : w.ideologies) {
		t.named(i);
		t.named(i + "_group");
	}
	for(auto const& is : w.issues) {
		t.named(is.name);
		for(auto const& o : is.options)
			t.named(o);
	}
	for(auto const& g : w.governments)
		t.named(g);
	for(auto const* traits : {&w.personalities, &w.backgrounds})
		for(auto const& trait : *traits)
			t.named(trait);
	for(auto const& r : w.rebel_types)
		t.line(r + "_name", words_of(r));
	for(auto const& c : w.cb_types) {
		t.named(c);
		t.line("normal_" + c + "_war", "$FIRST$-$SECOND$ " + words_of(c) + " War");
		t.line(c + "_setup", words_of(c) + ": a war goal against $recipient$.");
	}
	for(auto const* focus : { "rail_focus", "rail_push", "promotion_focus", "soldier_focus", "clergy_focus", "production_focus",
			 "field_focus", "party_loyalty_focus", "loyal_focus" })
		t.named(focus);

	for(auto const& [key, text] : rules_modifiers)
		t.line(std::string(key), std::string(text));
	for(auto const key : fixed_modifiers)
		t.named(std::string(key));
	for(auto const& c : w.continents)
		t.named(c);
	for(auto const& v : w.national_values)
		t.line(v, words_of(v.substr(3)));
	for(auto const& m : w.event_modifiers)
		t.named(m);

	for(auto const& g : w.goods)
		t.named(g.name);
	for(auto const g : w.factory_goods) {
		auto const& good = w.goods[size_t(g)].name;
		t.line(good + "_works", words_of(good) + " works");
		t.line(good + "_works_desc", "Makes " + words_of(good) + " from its inputs.");
	}
	for(auto const& [key, text] : unit_types)
		t.line(std::string(key), std::string(text));
	for(auto const& folder : w.technology_folders)
		t.named(folder);
	for(auto const& tech : w.technologies)
		t.named(tech);
	for(auto const& inv : w.inventions)
		t.named(inv);
	out["localisation/generated.csv"] = t.text;
}

} // namespace worldgen
