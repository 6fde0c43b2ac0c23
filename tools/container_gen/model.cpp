// The container generator's view of the schema: incoming links, keyed relationships, key types.
#include "model.hpp"

#include <fstream>
#include <sstream>

namespace container_gen {

// Indexes the schema table once and answers the emitters' questions about key types, column names
// and sizes from it. The constructor's maps hold pointers into the table's kinds and links, so the
// table must outlive the model and its vectors must not change. Names are resolved through the
// table at each call, and write_if_changed puts the finished text on disk.
model::model(schema::table const& table) : t(table) {
	for(auto& k : t.kinds) {
		if(k.row_kind == rows::keyed)
			keyed_by[k.key_object].push_back(&k);
		for(auto& lk : k.links)
			incoming[lk.target].push_back({&k, &lk});
		for(auto& p : k.properties)
			if(!p.key.empty() && !is_kind_key(p.key) && !t.find_type(p.key + "_id") && !id_kind_of(p.key))
				numbered_keys.insert(p.key);
	}
}

bool model::is_kind_key(std::string const& key) const {
	auto k = t.find_kind(key);
	return k && !k->is_relationship;
}

kind const* model::id_kind_of(std::string const& key) const {
	auto const counted = t.find_counted_key(key);
	return counted && !counted->id_kind.empty() ? t.find_kind(counted->id_kind) : nullptr;
}

// The first match wins: a kind's own id, the id kind of a counted key, an outside type, then a
// numbered `_key` type. The constructor fills numbered_keys by the same tests, so the two must
// change together.
std::string model::key_type(std::string const& key) const {
	if(is_kind_key(key))
		return "dcon::" + key + "_id";
	if(auto k = id_kind_of(key))
		return "dcon::" + k->name + "_id";
	if(auto outside = t.find_type(key + "_id"))
		return outside->cpp_name;
	return "dcon::" + key + "_key";
}

std::string model::cpp_type(std::string const& stream_type) const {
	if(auto k = schema::kind_of_id_type(t, stream_type))
		return "dcon::" + k->name + "_id";
	// Anything that is not a kind's id must be a type the table knows, as the lookup is
	// dereferenced unchecked.
	return t.find_type(stream_type)->cpp_name;
}

kind const& model::get(std::string const& name) const {
	return *t.find_kind(name);
}

kind const& model::sized_by(kind const& k) const {
	return k.row_kind == rows::keyed ? get(k.key_object) : k;
}

bool model::has_delete(kind const& k) {
	return k.row_kind == rows::free_list || k.row_kind == rows::move_last;
}

std::string id_of(std::string const& name) {
	return name + "_id";
}

std::string rev_name(kind const& rel, link const& lk) {
	// Including the relationship's name keeps links of the same name from different relationships
	// apart on one target.
	return "rev_" + rel.name + "_" + lk.name;
}

std::string singular(std::string s) {
	if(!s.empty() && s.back() == 's')
		s.pop_back();
	return s;
}

std::string link_column(kind const& rel, link const& lk) {
	return rel.name + "." + lk.name + ".writable()";
}

std::string reverse_column(kind const& rel, link const& lk) {
	return lk.target + "." + rev_name(rel, lk) + ".writable()";
}

bool write_if_changed(std::string const& path, std::string const& text) {
	std::ifstream existing(path, std::ios::binary);
	std::stringstream old;
	old << existing.rdbuf();
	// A file that can't be opened leaves the stream failed, so it counts as changed even when
	// `text` is empty.
	if(existing && old.str() == text)
		return true;
	std::string const tmp = path + ".new";
	{
		// The inner block closes the stream before the rename; a write that fails here returns
		// early and leaves the file at `path` untouched.
		std::ofstream out(tmp, std::ios::binary);
		if(!(out << text))
			return false;
	}
	return std::rename(tmp.c_str(), path.c_str()) == 0;
}

} // namespace container_gen
