// Parses and cross-checks the container schema table.
#include "tools/schema_reader/schema_reader.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace schema {

namespace {

// One kept row of a table text, passed from split_lines to the read_* functions. It carries its
// row number so that errors found long after the split can still name the place.
struct line {
	uint32_t number = 0;
	// True when the row starts with a space or tab. read_blocks uses this to tell a block's
	// contents from its head, so leading blanks carry meaning in block files.
	bool indented = false;
	std::vector<std::string> fields;
};

// Splits a table text into its records: comment and blank lines dropped, fields split at blanks.
std::vector<line> split_lines(std::string const& text) {
	std::vector<line> out;
	std::istringstream in(text);
	std::string row;
	uint32_t number = 0;
	while(std::getline(in, row)) {
		// Counted before any row is dropped, so numbers match what an editor shows, comments and
		// blank lines included.
		++number;
		// Files are read in binary mode, so rows ending in CR LF still carry the CR here. Without
		// this an empty CR LF row would count as a record.
		if(!row.empty() && row.back() == '\r')
			row.pop_back();
		// Only a '#' that is the first non-blank character starts a comment. Later in a row it is
		// an ordinary character and ends up in a field.
		auto first = row.find_first_not_of(" \t");
		if(first == std::string::npos || row[first] == '#')
			continue;
		line l;
		l.number = number;
		l.indented = first > 0;
		std::istringstream fields(row);
		std::string f;
		while(fields >> f)
			l.fields.push_back(f);
		out.push_back(std::move(l));
	}
	return out;
}

bool read_file(std::string const& path, std::string& out, std::string& errors) {
	std::ifstream in(path, std::ios::binary);
	if(!in) {
		errors += path + ": cannot be opened\n";
		return false;
	}
	std::stringstream s;
	s << in.rdbuf();
	// An empty file gives an empty text and still counts as read; only a failed open is reported.
	out = s.str();
	return true;
}

// Accepts plain decimal digits that span the whole string. An empty string, a sign, a blank or a
// value above 4294967295 fails. On "12x" the function returns false although v has already become
// 12, so v must not be used after a failure.
bool to_u32(std::string const& s, uint32_t& v) {
	auto r = std::from_chars(s.data(), s.data() + s.size(), v);
	return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Collects the errors of one table file. Several reporters append to the same string, while each
// keeps its own ok flag, so the readers can go on after an error and still return failure at the
// end.
struct reporter {
	std::string& errors;
	std::string file;
	// Starts true and is only ever cleared, so it also covers errors that a later cross-check
	// sends to the same reporter.
	bool ok = true;
	void operator()(uint32_t number, std::string const& what) {
		errors += file + ":" + std::to_string(number) + ": " + what + "\n";
		ok = false;
	}
	// For errors that belong to no single row, such as a block that is absent.
	void file_level(std::string const& what) {
		errors += file + ": " + what + "\n";
		ok = false;
	}
};

bool parse_kept(std::string const& s, kept_in& k) {
	if(s == "scenario")
		k = kept_in::scenario;
	else if(s == "save")
		k = kept_in::save;
	else if(s == "derived")
		k = kept_in::derived;
	else if(s == "not_stored")
		k = kept_in::not_stored;
	else
		return false;
	return true;
}

bool parse_shape(std::string const& s, shape& v) {
	if(s == "scalar")
		v = shape::scalar;
	else if(s == "bit")
		v = shape::bit;
	else if(s == "array")
		v = shape::array;
	else if(s == "bit_array")
		v = shape::bit_array;
	else if(s == "list")
		v = shape::list;
	else
		return false;
	return true;
}

// Fields: name kept shape type key; returns an error text or empty.
std::string parse_property(std::vector<std::string> const& f, size_t at, property& p) {
	if(f.size() < at + 5)
		return "property needs name, kept in, shape, type and key";
	p.name = f[at];
	if(!parse_kept(f[at + 1], p.kept))
		return "unknown kept-in class '" + f[at + 1] + "'";
	if(!parse_shape(f[at + 2], p.form))
		return "unknown shape '" + f[at + 2] + "'";
	// "-" stands for an absent type or key, which keeps the later fields in their places.
	p.type = f[at + 3] == "-" ? std::string() : f[at + 3];
	std::string key = f[at + 4] == "-" ? std::string() : f[at + 4];
	bool const keyed = p.form == shape::array || p.form == shape::bit_array;
	bool const typed = p.form != shape::bit && p.form != shape::bit_array;
	// Arrays and bit arrays must have a key and the other shapes must not. The test compares
	// "needs one" with "has one", so a mismatch in either direction is caught and the message
	// tells which it was.
	if(keyed != !key.empty())
		return keyed ? "array without key" : "key on a property that is not an array";
	if(typed != !p.type.empty())
		return typed ? "property without type" : "bit property with a type";
	// A key may carry a fixed width: "slot:4" gives key "slot" and key_count 4. A width of 0 is
	// refused because check_array_keys reads 0 as "no fixed width given".
	if(auto colon = key.find(':'); colon != std::string::npos) {
		if(!to_u32(key.substr(colon + 1), p.key_count) || p.key_count == 0)
			return "bad fixed key count in '" + key + "'";
		key.resize(colon);
	}
	p.key = key;
	if(f.size() > at + 5)
		p.kept_source = f[at + 5];
	return {};
}

} // namespace

// Gives the same words that parse_kept accepts, so a new enumerator has to be added in both
// places.
char const* to_string(kept_in k) {
	switch(k) {
	case kept_in::scenario: return "scenario";
	case kept_in::save: return "save";
	case kept_in::derived: return "derived";
	case kept_in::not_stored: return "not_stored";
	}
	return "?";
}
char const* to_string(shape s) {
	switch(s) {
	case shape::scalar: return "scalar";
	case shape::bit: return "bit";
	case shape::array: return "array";
	case shape::bit_array: return "bit_array";
	case shape::list: return "list";
	}
	// Reached only by a value that is none of the enumerators.
	return "?";
}
char const* to_string(rows r) {
	switch(r) {
	case rows::append: return "append";
	case rows::free_list: return "free_list";
	case rows::move_last: return "move_last";
	case rows::keyed: return "keyed";
	}
	return "?";
}

// Linear search in which the first match wins; null when the name is unknown. The result points
// into the table, so it must not outlive it.
kind const* table::find_kind(std::string_view name) const {
	for(auto& k : kinds)
		if(k.name == name)
			return &k;
	return nullptr;
}

counted_key const* table::find_counted_key(std::string_view name) const {
	for(auto& k : counted_keys)
		if(k.name == name)
			return &k;
	return nullptr;
}

type_info const* table::find_type(std::string_view stream_name) const {
	for(auto& t : types)
		if(t.stream_name == stream_name)
			return &t;
	return nullptr;
}

// Maps an id type to its object kind by name: "dcon::foo_id" and "foo_id" both look up "foo".
// Returns null without the "_id" ending, for an unknown name, and for a relationship.
kind const* kind_of_id_type(table const& t, std::string_view stream_type) {
	if(stream_type.starts_with("dcon::"))
		stream_type.remove_prefix(6);
	if(!stream_type.ends_with("_id"))
		return nullptr;
	stream_type.remove_suffix(3);
	auto k = t.find_kind(stream_type);
	return k && !k->is_relationship ? k : nullptr;
}

namespace {

bool read_types(std::vector<line> const& lines, table& out, reporter& err) {
	for(auto& l : lines) {
		type_info ti;
		if(l.fields.size() != 3 || !to_u32(l.fields[2], ti.bytes) || ti.bytes == 0) {
			err(l.number, "expected: stream type, C++ type, bytes");
			continue;
		}
		ti.stream_name = l.fields[0];
		ti.cpp_name = l.fields[1];
		// Looked up before the push, or the entry would find itself. A duplicate is still stored,
		// but the recorded error makes the whole read fail.
		if(out.find_type(ti.stream_name))
			err(l.number, "type listed twice");
		out.types.push_back(std::move(ti));
	}
	return err.ok;
}

bool read_keys(std::vector<line> const& lines, table& out, reporter& err) {
	for(auto& l : lines) {
		if(l.fields.size() != 2 && l.fields.size() != 3) {
			err(l.number, "expected: key, count function, [id kind]");
			continue;
		}
		counted_key k;
		k.name = l.fields[0];
		k.count_function = l.fields[1];
		// The id kind is optional and stays empty when absent. check_array_keys checks it once all
		// kinds are known.
		k.id_kind = l.fields.size() == 3 ? l.fields[2] : std::string();
		k.line = l.number;
		if(out.find_counted_key(k.name))
			err(l.number, "key listed twice");
		out.counted_keys.push_back(std::move(k));
	}
	return err.ok;
}

// Leaves out "keyed" on purpose of the grammar: that word needs an object name after it, so
// read_kinds handles it and here it counts as unknown.
bool parse_rows(std::string const& s, rows& r) {
	if(s == "append")
		r = rows::append;
	else if(s == "free_list")
		r = rows::free_list;
	else if(s == "move_last")
		r = rows::move_last;
	else
		return false;
	return true;
}

// The flags after the rows of a kinds.txt line.
bool parse_flag(std::string const& s, kind_flags& f) {
	struct entry {
		char const* name;
		bool kind_flags::*flag;
	};
	// Maps each flag word to the member it sets, so a new flag needs an entry here and, if it is
	// limited to some kinds, a rule in flag_misuse.
	static constexpr entry entries[] = {
		{"pop_back", &kind_flags::pop_back},
		{"float_buffer", &kind_flags::float_buffer},
		{"fatal_when_full", &kind_flags::fatal_when_full},
		{"create_if_absent", &kind_flags::create_if_absent},
		{"try_create", &kind_flags::try_create},
		{"target_first", &kind_flags::target_first},
		{"force_create", &kind_flags::force_create},
		{"emptied_with_target", &kind_flags::emptied_with_target},
		{"deferred_delete", &kind_flags::deferred_delete},
	};
	for(auto& e : entries) {
		if(s == e.name) {
			f.*(e.flag) = true;
			return true;
		}
	}
	return false;
}

// Flags only some kinds can have.
std::string flag_misuse(kind const& k) {
	auto const& f = k.flags;
	bool const keyed = k.row_kind == rows::keyed;
	if(k.is_relationship && (f.pop_back || f.float_buffer))
		return "pop_back and float_buffer are flags of objects";
	if(!k.is_relationship && (f.create_if_absent || f.try_create || f.force_create || f.emptied_with_target))
		return "create_if_absent, try_create, force_create and emptied_with_target are flags of relationships";
	if(keyed && f.fatal_when_full)
		return "fatal_when_full needs rows of the kind's own";
	if(!keyed && (f.try_create || f.force_create))
		return "try_create and force_create are flags of keyed relationships";
	// try_create has passed the checks above by now, so target_first too is left only to keyed
	// relationships.
	if(f.target_first && !f.try_create)
		return "target_first qualifies try_create";
	if(f.deferred_delete && (k.is_relationship || k.row_kind != rows::move_last))
		return "deferred_delete is a flag of move_last objects";
	return {};
}

bool read_kinds(std::vector<line> const& lines, table& out, reporter& err) {
	for(auto& l : lines) {
		auto& f = l.fields;
		kind k;
		if(f.size() < 7 || !to_u32(f[0], k.number) || !to_u32(f[2], k.capacity) || !to_u32(f[3], k.id_bits)) {
			err(l.number, "expected: number, name, capacity, id bits, size masks, object|relationship, rows, flags");
			continue;
		}
		k.name = f[1];
		k.source_line = l.number;
		if(k.number != out.kinds.size() + 1)
			err(l.number, "kinds must be numbered 1, 2, ... in order");
		// The width is checked first so that the shift below works only with 8, 16 or 32. The
		// capacity must stay below the number of values: 8 bits allow 255 but not 256.
		if(k.id_bits != 8 && k.id_bits != 16 && k.id_bits != 32)
			err(l.number, "id width must be 8, 16 or 32");
		else if(uint64_t(k.capacity) >= (uint64_t(1) << k.id_bits))
			err(l.number, "capacity does not fit the id width");
		if(f[4] != "none") {
			std::string m;
			std::istringstream masks(f[4]);
			while(std::getline(masks, m, ',')) {
				if(m != "scenario" && m != "save" && m != "unsaved")
					err(l.number, "unknown mask '" + m + "'");
				k.size_masks.push_back(m);
			}
		}
		// Flags start after the seven fixed fields, or one later when a key object follows
		// "keyed".
		size_t next = 7;
		if(f[5] == "object") {
			if(!parse_rows(f[6], k.row_kind))
				err(l.number, "unknown rows '" + f[6] + "'");
		} else if(f[5] == "relationship") {
			k.is_relationship = true;
			// "keyed" as the last field does not match here and falls through to parse_rows, which
			// refuses it.
			if(f[6] == "keyed" && f.size() >= 8) {
				k.row_kind = rows::keyed;
				k.key_object = f[7];
				next = 8;
			} else if(!parse_rows(f[6], k.row_kind)) {
				err(l.number, "relationship rows must be 'keyed <object>', append, free_list or move_last");
			}
		} else {
			err(l.number, "expected object or relationship");
		}
		for(size_t i = next; i < f.size(); ++i) {
			if(!parse_flag(f[i], k.flags))
				err(l.number, "unknown flag '" + f[i] + "'");
		}
		if(auto e = flag_misuse(k); !e.empty())
			err(l.number, e);
		if(out.find_kind(k.name))
			err(l.number, "kind listed twice");
		// A kind with errors is stored all the same, so that its blocks in the other files can be
		// found and do not cause further errors.
		out.kinds.push_back(std::move(k));
	}
	return err.ok;
}

kind* find_mutable(table& t, std::string const& name) {
	for(auto& k : t.kinds)
		if(k.name == name)
			return &k;
	return nullptr;
}

// Reads the block heads ("object <name>", "relationship <name>") and hands each indented line
// to `body` with the kind of its block; lines of a bad block are skipped.
template<typename body_fn>
void read_blocks(std::vector<line> const& lines, table& out, reporter& err, bool relationships, body_fn&& body) {
	char const* const head = relationships ? "relationship" : "object";
	std::set<std::string> seen;
	kind* current = nullptr;
	for(auto& l : lines) {
		if(!l.indented) {
			// Cleared at every head, so the indented lines below a bad head cannot land in the
			// block before it.
			current = nullptr;
			if(l.fields.size() != 2 || l.fields[0] != head) {
				err(l.number, std::string("expected: ") + head + " <name>");
				continue;
			}
			current = find_mutable(out, l.fields[1]);
			if(!current || current->is_relationship != relationships) {
				err(l.number, "'" + l.fields[1] + "' is not " + (relationships ? "a relationship" : "an object kind") + " of kinds.txt");
				current = nullptr;
			} else if(!seen.insert(current->name).second) {
				err(l.number, std::string(head) + " listed twice");
			}
			continue;
		}
		if(current)
			body(*current, l);
	}
	// Every kind of the wanted sort needs a head, even if it has nothing to list below it.
	for(auto& k : out.kinds) {
		if(k.is_relationship == relationships && !seen.count(k.name))
			err.file_level(k.name + ": " + head + " without a block");
	}
}

// A typed property's type: listed in types.txt or the id of a kind.
bool known_type(table const& t, property const& p) {
	bool const typed = p.form == shape::scalar || p.form == shape::array || p.form == shape::list;
	// Bit shapes have no type to look up, and `_index` may name a type that is not in the table.
	return !typed || p.name == "_index" || t.find_type(p.type) || kind_of_id_type(t, p.type);
}

bool read_objects(std::vector<line> const& lines, table& out, reporter& err) {
	read_blocks(lines, out, err, false, [&](kind& k, line const& l) {
		property p;
		if(auto e = parse_property(l.fields, 0, p); !e.empty()) {
			err(l.number, e);
			return;
		}
		if(!known_type(out, p))
			err(l.number, k.name + "." + p.name + ": unknown type '" + p.type + "'");
		if(l.fields.size() != 5)
			err(l.number, "too many fields");
		k.properties.push_back(std::move(p));
	});
	return err.ok;
}

// The first word selects the form of the line. Links and properties add up over the lines of a
// block, and a malformed one is reported and not stored.
void read_relationship_line(table const& out, kind& k, line const& l, reporter& err) {
	auto& f = l.fields;
	if(f[0] == "link") {
		link lk;
		if(f.size() < 6 || f.size() > 7 || !to_u32(f[3], lk.bits) || !to_u32(f[5], lk.item_bits) ||
			(f[4] != "list" && f[4] != "one_to_one") || (f.size() == 7 && f[6] != "two_slot")) {
			err(l.number, "expected: link <name> <target> <bits> list|one_to_one <item bits> [two_slot]");
			return;
		}
		lk.name = f[1];
		lk.target = f[2];
		lk.one_to_one = f[4] == "one_to_one";
		lk.two_slot = f.size() == 7;
		k.links.push_back(std::move(lk));
	} else if(f[0] == "prop") {
		property p;
		if(auto e = parse_property(f, 1, p); !e.empty()) {
			err(l.number, e);
			return;
		}
		if(!known_type(out, p))
			err(l.number, k.name + "." + p.name + ": unknown type '" + p.type + "'");
		k.properties.push_back(std::move(p));
	} else if(f[0] == "pair") {
		auto& pk = k.pair;
		// Set before the line is validated, so check_kind can report on the pair at this line even
		// when its fields are wrong.
		pk.present = true;
		pk.line = l.number;
		if(f.size() == 5 && f[1] == "ordered" && to_u32(f[4], pk.shift)) {
			pk.ordered = true;
			pk.high = f[2];
			pk.low = f[3];
		} else if(!(f.size() == 3 && f[1] == "unordered" && to_u32(f[2], pk.shift))) {
			err(l.number, "expected: pair ordered <high> <low> <shift> | pair unordered <shift>");
		}
	} else if(f[0] == "alias") {
		if(f.size() != 2 || !k.alias.empty())
			err(l.number, "expected one line: alias <name>");
		else
			k.alias = f[1];
	} else {
		err(l.number, "expected link, prop, pair or alias");
	}
}

bool read_relationships(std::vector<line> const& lines, table& out, reporter& err) {
	read_blocks(lines, out, err, true, [&](kind& k, line const& l) { read_relationship_line(out, k, l, err); });
	return err.ok;
}

// Checks of one kind against the rest of the table; `where` names its kinds.txt line.
void check_kind(table const& out, kind const& k, std::function<void(std::string const&)> const& fail,
	std::function<void(std::string const&)> const& fail_pair) {
	uint32_t const row_bits = k.id_bits;
	if(k.row_kind == rows::keyed) {
		auto key = out.find_kind(k.key_object);
		if(!key || key->is_relationship)
			fail(k.name + ": key object '" + k.key_object + "' is not an object");
		else if(key->capacity != k.capacity || key->id_bits != k.id_bits)
			fail(k.name + ": capacity or id width differs from its key object");
		if(k.links.size() != 1 || !k.properties.empty() || k.pair.present)
			fail(k.name + ": a keyed relationship has exactly one link and nothing else");
	} else if(!k.alias.empty()) {
		fail(k.name + ": only keyed relationships have an alias");
	}
	for(auto& lk : k.links) {
		auto t = out.find_kind(lk.target);
		if(!t || t->is_relationship)
			fail(k.name + "." + lk.name + ": target is not an object");
		else if(t->id_bits != lk.bits)
			fail(k.name + "." + lk.name + ": link width differs from the target's id width");
		// Two widths are involved in a link: `bits` must match the target's ids, `item_bits` the
		// ids of this kind's own rows.
		if(lk.item_bits != row_bits)
			fail(k.name + "." + lk.name + ": index item width differs from the row id width");
		if(lk.two_slot && (lk.one_to_one || k.row_kind == rows::keyed))
			fail(k.name + "." + lk.name + ": two-slot links are lists of own-row relationships");
	}
	if(k.flags.create_if_absent && !(k.pair.present && k.pair.ordered))
		fail(k.name + ": create_if_absent needs an ordered pair");
	if(k.pair.present) {
		// An unordered pair takes both its ids from a single two-slot link, an ordered one from
		// two separate links that it names.
		bool const two_slot = k.links.size() == 1 && k.links[0].two_slot;
		if(k.pair.ordered) {
			bool has_high = false, has_low = false;
			for(auto& lk : k.links) {
				has_high |= lk.name == k.pair.high;
				has_low |= lk.name == k.pair.low;
			}
			if(!has_high || !has_low || k.links.size() != 2)
				fail_pair(k.name + ": ordered pair must name its two links");
		} else if(!two_slot) {
			fail_pair(k.name + ": unordered pair needs one two-slot link");
		}
		// The packed key must keep every pair apart.
		uint64_t max_low = 0, max_high = 0;
		for(auto& lk : k.links) {
			auto t = out.find_kind(lk.target);
			// An unresolved target was reported above; capacity 0 keeps it from causing a second
			// error here.
			uint64_t cap = t ? t->capacity : 0;
			// An unordered pair can hold either id in either half, so its target's capacity counts
			// for both.
			if(!k.pair.ordered || lk.name == k.pair.low)
				max_low = std::max(max_low, cap);
			if(!k.pair.ordered || lk.name == k.pair.high)
				max_high = std::max(max_high, cap);
		}
		// The shift is tested first to keep the shifts after it defined. The low capacity must fit
		// below the shift and the shifted high one in 32 bits. With capacity 300 on both sides,
		// shift 8 fails as 300 >= 256, while shift 9 passes as 300 < 512 and 300 << 9 is 153600.
		// The sums are done in 64 bits so that an overflow shows.
		if(k.pair.shift >= 32 || max_low >= (uint64_t(1) << k.pair.shift) || (max_high << k.pair.shift) > 0xFFFFFFFFull)
			fail_pair(k.name + ": pair key does not fit its ids");
	}
	bool has_index = false;
	for(auto& p : k.properties)
		has_index |= p.name == "_index";
	// Fails both ways: a free-list kind without `_index`, and any other kind with it.
	if(has_index != (k.row_kind == rows::free_list))
		fail(k.name + ": `_index` must be present exactly for free-list kinds");
}

// Every array key is a kind, a fixed width or a key of keys.txt, and every key of keys.txt keys an array.
void check_array_keys(table const& out, reporter& objects_err, reporter& keys_err) {
	std::set<std::string> used;
	for(auto& k : out.kinds) {
		for(auto& p : k.properties) {
			if(p.key.empty())
				continue;
			auto const kk = out.find_kind(p.key);
			bool const kind_key = kk && !kk->is_relationship;
			auto const counted = out.find_counted_key(p.key);
			if(counted)
				used.insert(p.key);
			// The condition covers both names, so this reads: a kind or counted key must have no
			// width, any other key must have one. "slot:4" passes if "slot" is neither, plain
			// "slot" then fails, and a kind's name with ":4" fails too.
			if(kind_key || counted ? p.key_count != 0 : p.key_count == 0)
				objects_err.file_level(k.name + "." + p.name + ": key '" + p.key + "' needs " +
					(kind_key || counted ? "no fixed width" : "a kind, a fixed width or a line in keys.txt"));
		}
	}
	for(auto& c : out.counted_keys) {
		auto const kk = out.find_kind(c.name);
		auto const id_kind = out.find_kind(c.id_kind);
		// A name that is also an object kind gets only this error, even if no array uses it.
		if(kk && !kk->is_relationship)
			keys_err(c.line, "'" + c.name + "' is a kind: its arrays follow the kind's rows");
		else if(!used.count(c.name))
			keys_err(c.line, "'" + c.name + "' keys no array");
		if(!c.id_kind.empty() && (!id_kind || id_kind->is_relationship))
			keys_err(c.line, "'" + c.id_kind + "' is not an object kind");
	}
}

} // namespace

// Clears out but only appends to errors. After a failure out holds whatever could be parsed and
// should not be used.
bool read_table(table_texts const& texts, table& out, std::string& errors) {
	out = table{};
	reporter types_err{errors, "types.txt"};
	reporter kinds_err{errors, "kinds.txt"};
	reporter objects_err{errors, "objects.txt"};
	reporter rel_err{errors, "relationships.txt"};
	// Types and kinds come first because the property checks look types up in both, and the block
	// readers attach their lines to existing kinds.
	bool ok = read_types(split_lines(texts.types), out, types_err);
	// The call stands left of && so that it runs even after an earlier failure, and one run
	// reports the errors of all files.
	ok = read_kinds(split_lines(texts.kinds), out, kinds_err) && ok;
	ok = read_objects(split_lines(texts.objects), out, objects_err) && ok;
	ok = read_relationships(split_lines(texts.relationships), out, rel_err) && ok;
	reporter keys_err{errors, "keys.txt"};
	ok = read_keys(split_lines(texts.keys), out, keys_err) && ok;
	check_array_keys(out, objects_err, keys_err);
	// Cross-checks name the kind's line in kinds.txt, or the pair's line.
	for(auto& k : out.kinds)
		check_kind(out, k, [&](std::string const& what) { kinds_err(k.source_line, what); },
			[&](std::string const& what) { rel_err(k.pair.line, what); });
	// The flags are read again because the cross-checks ran after ok was computed. types.txt gets
	// no later errors, so its result in ok is enough.
	return ok && kinds_err.ok && rel_err.ok && objects_err.ok && keys_err.ok;
}

// Tries all five files before giving up, so every one that cannot be opened is named. Parsing
// starts only when all were read; otherwise an empty text would raise misleading errors, and out
// stays untouched.
bool read_table(std::string const& folder, table& out, std::string& errors) {
	table_texts texts;
	bool ok = read_file(folder + "/kinds.txt", texts.kinds, errors);
	ok = read_file(folder + "/objects.txt", texts.objects, errors) && ok;
	ok = read_file(folder + "/relationships.txt", texts.relationships, errors) && ok;
	ok = read_file(folder + "/types.txt", texts.types, errors) && ok;
	ok = read_file(folder + "/keys.txt", texts.keys, errors) && ok;
	return ok && read_table(texts, out, errors);
}

} // namespace schema
