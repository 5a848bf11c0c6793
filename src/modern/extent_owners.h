// Which row each extent of a Windows-era module counts for. A module is cut
// into extents, each from a procedure header, a method header or the main
// CODE line to the next one; the extent belongs to the row of its procedure,
// a method's extent to the procedure that declared its class as a local
// class, else to the class's row, else to the extent before it.
#ifndef QUANTOR_MODERN_EXTENT_OWNERS_H_
#define QUANTOR_MODERN_EXTENT_OWNERS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "modern/measuring.h"

namespace quantor {

class ExtentOwners {
 public:
  // The rows are those of `job`, numbered in its order.
  explicit ExtentOwners(const ModuleJob& job);

  // Whether a line at depth 0 starts an extent: a labelled procedure or
  // method header (token 1 begins a procedure), or the first CODE line when
  // the module holds the main row and no header came before. Then the
  // extent's owner is the current one (none: the line's extent counts for
  // no row).
  bool starts_extent(const std::string& label, bool is_header, bool is_code_line);

  // Notes a local class declared at depth 0 in the current extent.
  void local_class(const std::string& label);

  // Whether a CODE line would start the main row's extent now.
  bool wants_code_line() const { return main_row_ && !header_met_ && !code_met_; }
  bool in_extent() const { return in_extent_; }
  std::optional<std::size_t> owner() const { return owner_; }
  // The owner of the first extent, if the module has one and it has an owner.
  std::optional<std::size_t> first_owner() const { return first_owner_; }

  // The names of the local classes declared, and the classes of the methods
  // that no local class owned: a later part of the module that was read on
  // its own depends on them.
  std::vector<std::string> local_class_names() const;
  const std::vector<std::string>& methods_without_local() const { return methods_without_local_; }

 private:
  std::optional<std::size_t> method_owner(const std::string& class_name);

  std::unordered_map<std::string, std::size_t> by_name_;  // rows by name, " Main" aside
  std::unordered_map<std::string, std::size_t> classes_;  // class rows by name
  std::unordered_map<std::string, std::optional<std::size_t>> local_classes_;  // their owners
  std::optional<std::size_t> main_row_;
  std::optional<std::size_t> owner_;  // of the current extent
  std::optional<std::size_t> first_owner_;
  std::vector<std::string> methods_without_local_;
  bool in_extent_ = false;
  bool header_met_ = false;
  bool code_met_ = false;
};

}  // namespace quantor

#endif  // QUANTOR_MODERN_EXTENT_OWNERS_H_
