// Parses and cross-checks the container schema table.
#include "tools/schema_reader/schema_reader.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace schema {

namespace {

struct line {
	uint32_t number = 0;
	bool indented = false;
	std::vector<std::string> fields;
};

bool read_lines(std::string const& path, std::vector<line>& out, std::string& errors) {
	std::ifstream in(path);
	if(!in) {
		errors += path + ": cannot be opened\n";
		return false;
	}
	std::string text;
	uint32_t number = 0;
	while(std::getline(in, text)) {
		++number;
		if(!text.empty() && text.back() == '\r')
			text.pop_back();
		auto first = text.find_first_not_of(" \t");
		if(first == std::string::npos || text[first] == '#')
			continue;
		line l;
		l.number = number;
		l.indented = first > 0;
		std::istringstream fields(text);
		std::string f;
		while(fields >> f)
			l.fields.push_back(f);
		out.push_back(std::move(l));
	}
	return true;
}

bool to_u32(std::string const& s, uint32_t& v) {
	auto r = std::from_chars(s.data(), s.data() + s.size(), v);
	return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

struct reporter {
	std::string& errors;
	std::string file;
	bool ok = true;
	void operator()(uint32_t number, std::string const& what) {
		errors += file + ":" + std::to_string(number) + ": " + what + "\n";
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
	p.type = f[at + 3] == "-" ? std::string() : f[at + 3];
	std::string key = f[at + 4] == "-" ? std::string() : f[at + 4];
	bool const keyed = p.form == shape::array || p.form == shape::bit_array;
	bool const typed = p.form != shape::bit && p.form != shape::bit_array;
	if(keyed != !key.empty())
		return keyed ? "array without key" : "key on a property that is not an array";
	if(typed != !p.type.empty())
		return typed ? "property without type" : "bit property with a type";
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

kind const* table::find_kind(std::string_view name) const {
	for(auto& k : kinds)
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

kind const* kind_of_id_type(table const& t, std::string_view stream_type) {
	if(stream_type.starts_with("dcon::"))
		stream_type.remove_prefix(6);
	if(!stream_type.ends_with("_id"))
		return nullptr;
	stream_type.remove_suffix(3);
	auto k = t.find_kind(stream_type);
	return k && !k->is_relationship ? k : nullptr;
}

bool read_table(std::string const& folder, table& out, std::string& errors) {
	out = table{};
	std::vector<line> kind_lines, object_lines, relationship_lines, type_lines;
	bool ok = read_lines(folder + "/kinds.txt", kind_lines, errors);
	ok = read_lines(folder + "/objects.txt", object_lines, errors) && ok;
	ok = read_lines(folder + "/relationships.txt", relationship_lines, errors) && ok;
	ok = read_lines(folder + "/types.txt", type_lines, errors) && ok;
	if(!ok)
		return false;

	reporter types_err{errors, "types.txt"};
	for(auto& l : type_lines) {
		type_info ti;
		if(l.fields.size() != 3 || !to_u32(l.fields[2], ti.bytes) || ti.bytes == 0) {
			types_err(l.number, "expected: stream type, C++ type, bytes");
			continue;
		}
		ti.stream_name = l.fields[0];
		ti.cpp_name = l.fields[1];
		if(out.find_type(ti.stream_name))
			types_err(l.number, "type listed twice");
		out.types.push_back(std::move(ti));
	}

	reporter kinds_err{errors, "kinds.txt"};
	for(auto& l : kind_lines) {
		auto& f = l.fields;
		kind k;
		if(f.size() < 6 || !to_u32(f[0], k.number) || !to_u32(f[2], k.capacity) || !to_u32(f[3], k.id_bits)) {
			kinds_err(l.number, "expected: number, name, capacity, id bits, size masks, object|relationship, rows");
			continue;
		}
		k.name = f[1];
		if(k.number != out.kinds.size() + 1)
			kinds_err(l.number, "kinds must be numbered 1, 2, ... in order");
		if(k.id_bits != 8 && k.id_bits != 16 && k.id_bits != 32)
			kinds_err(l.number, "id width must be 8, 16 or 32");
		else if(uint64_t(k.capacity) >= (uint64_t(1) << k.id_bits))
			kinds_err(l.number, "capacity does not fit the id width");
		if(f[4] != "none") {
			std::string m;
			std::istringstream masks(f[4]);
			while(std::getline(masks, m, ',')) {
				if(m != "scenario" && m != "save" && m != "unsaved")
					kinds_err(l.number, "unknown mask '" + m + "'");
				k.size_masks.push_back(m);
			}
		}
		if(f[5] == "object") {
			if(f.size() < 7) {
				kinds_err(l.number, "object without rows");
				continue;
			}
			if(f[6] == "append")
				k.row_kind = rows::append;
			else if(f[6] == "free_list")
				k.row_kind = rows::free_list;
			else if(f[6] == "move_last")
				k.row_kind = rows::move_last;
			else
				kinds_err(l.number, "unknown rows '" + f[6] + "'");
			k.pop_back = f.size() > 7 && f[7] == "pop_back";
		} else if(f[5] == "relationship") {
			k.is_relationship = true;
			if(f.size() >= 8 && f[6] == "keyed") {
				k.row_kind = rows::keyed;
				k.key_object = f[7];
			} else if(f.size() == 7 && f[6] == "append") {
				k.row_kind = rows::append;
			} else if(f.size() == 7 && f[6] == "free_list") {
				k.row_kind = rows::free_list;
			} else if(f.size() == 7 && f[6] == "move_last") {
				k.row_kind = rows::move_last;
			} else {
				kinds_err(l.number, "relationship rows must be 'keyed <object>', append, free_list or move_last");
			}
		} else {
			kinds_err(l.number, "expected object or relationship");
		}
		if(out.find_kind(k.name))
			kinds_err(l.number, "kind listed twice");
		out.kinds.push_back(std::move(k));
	}
	auto find_mutable = [&](std::string const& name) -> kind* {
		for(auto& k : out.kinds)
			if(k.name == name)
				return &k;
		return nullptr;
	};

	reporter objects_err{errors, "objects.txt"};
	std::set<std::string> objects_seen;
	kind* current = nullptr;
	for(auto& l : object_lines) {
		if(!l.indented) {
			current = nullptr;
			if(l.fields.size() != 2 || l.fields[0] != "object") {
				objects_err(l.number, "expected: object <name>");
				continue;
			}
			current = find_mutable(l.fields[1]);
			if(!current || current->is_relationship)
				objects_err(l.number, "'" + l.fields[1] + "' is not an object kind of kinds.txt");
			else if(!objects_seen.insert(current->name).second)
				objects_err(l.number, "object listed twice");
			continue;
		}
		if(!current)
			continue;
		property p;
		if(auto e = parse_property(l.fields, 0, p); !e.empty()) {
			objects_err(l.number, e);
			continue;
		}
		if(l.fields.size() != 5)
			objects_err(l.number, "too many fields");
		current->properties.push_back(std::move(p));
	}

	reporter rel_err{errors, "relationships.txt"};
	std::set<std::string> relationships_seen;
	current = nullptr;
	for(auto& l : relationship_lines) {
		auto& f = l.fields;
		if(!l.indented) {
			current = nullptr;
			if(f.size() != 2 || f[0] != "relationship") {
				rel_err(l.number, "expected: relationship <name>");
				continue;
			}
			current = find_mutable(f[1]);
			if(!current || !current->is_relationship)
				rel_err(l.number, "'" + f[1] + "' is not a relationship of kinds.txt");
			else if(!relationships_seen.insert(current->name).second)
				rel_err(l.number, "relationship listed twice");
			continue;
		}
		if(!current)
			continue;
		if(f[0] == "link") {
			link lk;
			if(f.size() < 6 || !to_u32(f[3], lk.bits) || !to_u32(f[5], lk.item_bits) || (f[4] != "list" && f[4] != "one_to_one")) {
				rel_err(l.number, "expected: link <name> <target> <bits> list|one_to_one <item bits> [two_slot]");
				continue;
			}
			lk.name = f[1];
			lk.target = f[2];
			lk.one_to_one = f[4] == "one_to_one";
			lk.two_slot = f.size() > 6 && f[6] == "two_slot";
			current->links.push_back(std::move(lk));
		} else if(f[0] == "prop") {
			property p;
			if(auto e = parse_property(f, 1, p); !e.empty()) {
				rel_err(l.number, e);
				continue;
			}
			current->properties.push_back(std::move(p));
		} else if(f[0] == "pair") {
			auto& pk = current->pair;
			pk.present = true;
			if(f.size() == 5 && f[1] == "ordered" && to_u32(f[4], pk.shift)) {
				pk.ordered = true;
				pk.high = f[2];
				pk.low = f[3];
			} else if(!(f.size() == 3 && f[1] == "unordered" && to_u32(f[2], pk.shift))) {
				rel_err(l.number, "expected: pair ordered <high> <low> <shift> | pair unordered <shift>");
			}
		} else {
			rel_err(l.number, "expected link, prop or pair");
		}
	}

	// Cross-checks.
	reporter check{errors, "schema"};
	for(auto& k : out.kinds) {
		if(!k.is_relationship && !objects_seen.count(k.name))
			check(k.number, k.name + ": object without a block in objects.txt");
		if(k.is_relationship && !relationships_seen.count(k.name))
			check(k.number, k.name + ": relationship without a block in relationships.txt");
		uint32_t row_bits = k.id_bits;
		if(k.row_kind == rows::keyed) {
			auto key = out.find_kind(k.key_object);
			if(!key || key->is_relationship) {
				check(k.number, k.name + ": key object '" + k.key_object + "' is not an object");
			} else {
				if(key->capacity != k.capacity || key->id_bits != k.id_bits)
					check(k.number, k.name + ": capacity or id width differs from its key object");
			}
			if(k.links.size() != 1 || !k.properties.empty() || k.pair.present)
				check(k.number, k.name + ": a keyed relationship has exactly one link and nothing else");
		}
		for(auto& lk : k.links) {
			auto t = out.find_kind(lk.target);
			if(!t || t->is_relationship)
				check(k.number, k.name + "." + lk.name + ": target is not an object");
			else if(t->id_bits != lk.bits)
				check(k.number, k.name + "." + lk.name + ": link width differs from the target's id width");
			if(lk.item_bits != row_bits)
				check(k.number, k.name + "." + lk.name + ": index item width differs from the row id width");
			if(lk.two_slot && (lk.one_to_one || k.row_kind == rows::keyed))
				check(k.number, k.name + "." + lk.name + ": two-slot links are lists of own-row relationships");
		}
		if(k.pair.present) {
			bool const two_slot = k.links.size() == 1 && k.links[0].two_slot;
			if(k.pair.ordered) {
				bool has_high = false, has_low = false;
				for(auto& lk : k.links) {
					has_high |= lk.name == k.pair.high;
					has_low |= lk.name == k.pair.low;
				}
				if(!has_high || !has_low || k.links.size() != 2)
					check(k.number, k.name + ": ordered pair must name its two links");
			} else if(!two_slot) {
				check(k.number, k.name + ": unordered pair needs one two-slot link");
			}
			// The packed key must keep every pair apart.
			uint64_t max_low = 0, max_high = 0;
			for(auto& lk : k.links) {
				auto t = out.find_kind(lk.target);
				uint64_t cap = t ? t->capacity : 0;
				if(!k.pair.ordered || lk.name == k.pair.low)
					max_low = std::max(max_low, cap);
				if(!k.pair.ordered || lk.name == k.pair.high)
					max_high = std::max(max_high, cap);
			}
			if(max_low >= (uint64_t(1) << k.pair.shift) || (max_high << k.pair.shift) > 0xFFFFFFFFull)
				check(k.number, k.name + ": pair key does not fit its ids");
		}
		bool has_index = false;
		for(auto& p : k.properties) {
			if(p.name == "_index") {
				has_index = true;
				continue;
			}
			if(p.form == shape::scalar || p.form == shape::array || p.form == shape::list) {
				if(!out.find_type(p.type) && !kind_of_id_type(out, p.type))
					check(k.number, k.name + "." + p.name + ": unknown type '" + p.type + "'");
			}
		}
		if(has_index != (k.row_kind == rows::free_list))
			check(k.number, k.name + ": `_index` must be present exactly for free-list kinds");
	}
	return ok && types_err.ok && kinds_err.ok && objects_err.ok && rel_err.ok && check.ok;
}

} // namespace schema
