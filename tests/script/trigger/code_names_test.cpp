// The code names against the keyword rows: the first row that writes a code gives its name, by the
// naming rule of trigger/code_list.inc, so names and rows cannot drift apart.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "script/trigger/code_names.hpp"
#include "script/trigger/keyword_rows.hpp"

namespace trigger_code_names_test {

namespace {

namespace kw = trigger::keywords;
using trigger::slot_contents;

constexpr slot_contents kinds[] = {slot_contents::empty, slot_contents::province, slot_contents::state, slot_contents::pop,
	slot_contents::nation, slot_contents::rebel};
char const* const kind_names[] = {"empty", "province", "state", "pop", "nation", "rebel"};

bool has_code(kw::form const& f) {
	for(auto c : f.codes.all())
		if(c >= 0)
			return true;
	return false;
}
bool every_kind(kw::form const& f) {
	auto const a = f.codes.all();
	for(auto c : a)
		if(c != a[0])
			return false;
	return true;
}
// The kind of a set of kinds with exactly one member; -1 otherwise.
int single_kind(uint8_t set) {
	for(int k = 0; k < 6; ++k)
		if(set == uint8_t(1u << k))
			return k;
	return -1;
}
std::string map_word(kw::names m) {
	switch(m) {
	case kw::names::technologies:
		return "technology";
	case kw::names::inventions:
		return "invention";
	case kw::names::state_definitions:
		return "state";
	case kw::names::regions:
		return "region";
	case kw::names::issue_options:
		return "issue_option";
	case kw::names::reform_options:
		return "reform_option";
	default:
		return "map" + std::to_string(int(m));
	}
}

// The rule: keyword [_main kind] [_value word] [_slot] [_kind]. The main kind is named where forms of
// the same value test and picking slot differ only by it; the value word is this / from / this_union
// / tag / bool / the form's own word / the map where a row looks names up in several; the slot is
// this or from when that slot picks the code and the value word does not already say so; the kind is
// the picking slot's, left out when the code serves every kind.
std::string expected_name(kw::row const& r, kw::form const& f, int kind) {
	std::string n(r.key);
	int forms_with_codes = 0;
	std::set<int> mains;
	std::set<int> maps;
	for(size_t i = 0; i < r.form_count; ++i) {
		auto const& g = r.forms[i];
		if(!has_code(g))
			continue;
		++forms_with_codes;
		if(g.m == f.m && g.by == f.by)
			mains.insert(g.main_kinds);
		if(g.m == kw::match::name)
			maps.insert(int(g.map));
	}
	int const main = single_kind(f.main_kinds);
	if(main >= 0 && f.by != kw::pick::main_slot && mains.size() > 1)
		n += std::string("_") + kind_names[main];

	std::string value;
	switch(f.m) {
	case kw::match::this_word:
		value = "this";
		break;
	case kw::match::from_word:
		value = "from";
		break;
	case kw::match::this_union_word:
		value = "this_union";
		break;
	case kw::match::tag:
		value = "tag";
		break;
	case kw::match::yes_or_no_word:
		value = "bool";
		break;
	case kw::match::word:
		value = std::string(f.word.substr(0, f.word.find('|')));
		break;
	case kw::match::name:
		if(maps.size() > 1)
			value = map_word(f.map);
		break;
	case kw::match::any:
		if(f.cmp == kw::compare::yes_no && forms_with_codes > 1)
			value = "bool";
		break;
	default:
		break;
	}
	if(!value.empty())
		n += "_" + value;
	std::string const slot = f.by == kw::pick::this_slot ? "this" : f.by == kw::pick::from_slot ? "from" : "";
	bool const said = value == slot || (value == "this_union" && slot == "this") || (value == "reb" && slot == "from");
	if(!slot.empty() && !said)
		n += "_" + slot;
	if(!every_kind(f))
		n += std::string("_") + kind_names[kind];
	return n;
}

TEST(trigger_code_names, the_first_row_writing_a_code_names_it_by_the_rule) {
	std::set<int> named;
	int checked = 0;
	for(auto const& r : kw::keyword_rows)
		for(size_t i = 0; i < r.form_count; ++i) {
			auto const& f = r.forms[i];
			for(int k = 0; k < 6; ++k) {
				int const code = f.codes.of(kinds[k]);
				if(code < 0 || !named.insert(code).second)
					continue;
				// The evaluator's always-true code keeps the name of what it does.
				if(code == trigger::codes::always)
					continue;
				EXPECT_EQ(trigger::code_name(uint16_t(code)), expected_name(r, f, k)) << r.key << " form " << i;
				++checked;
			}
		}
	// The rows write all but the codes of the block keywords and the few no keyword writes.
	EXPECT_GT(checked, 600);
}

TEST(trigger_code_names, names_are_unique_and_reports_label_codes) {
	std::set<std::string_view> seen(trigger::code_names.begin(), trigger::code_names.end());
	EXPECT_EQ(seen.size(), trigger::code_names.size());
	EXPECT_EQ(trigger::code_names.size(), 791u);
	EXPECT_EQ(trigger::code_name(trigger::codes::is_core_tag_province), "is_core_tag_province");
	EXPECT_EQ(trigger::codes::is_core_tag_province, 100);
	EXPECT_EQ(trigger::code_name(trigger::scope_code::integer_scope), "integer_scope");
	EXPECT_EQ(trigger::code_name(791), "unknown");
	EXPECT_EQ(trigger::code_label(trigger::codes::always), "always (308)");
	EXPECT_EQ(trigger::never_true_placeholder, 0x6934);
}

} // namespace

} // namespace trigger_code_names_test
