/*
 * Gives each extent a row index of the job, or none. The constructor indexes rows by name;
 * starts_extent and local_class must then be called in line order, since answers rest on the
 * current owner and classes noted so far.
 */
#include "modern/extent_owners.h"

namespace quantor {

ExtentOwners::ExtentOwners(const ModuleJob& job) {
  for (std::size_t i = 0; i < job.rows.size(); ++i) {
    const ModuleJob::Row& row = job.rows[i];
    if (row.kind == RowKind::kMain) {
      main_row_ = i;
    } else {
      // With duplicate names, emplace keeps the first row.
      by_name_.emplace(row.name, i);
      if (row.kind == RowKind::kClass) classes_.emplace(row.name, i);
    }
  }
}

bool ExtentOwners::starts_extent(const std::string& label, bool is_header, bool is_code_line) {
  std::optional<std::size_t> owner;
  if (is_header) {
    std::size_t dot = label.find('.');
    // Set even when no row matches, so a later CODE line cannot claim the main row.
    header_met_ = true;
    if (dot == std::string::npos) {
      auto found = by_name_.find(label);
      if (found != by_name_.end()) owner = found->second;
    } else {
      // "Cls.Draw" looks up "Cls".
      owner = method_owner(label.substr(0, dot));
    }
  } else if (main_row_ && !header_met_ && !code_met_ && is_code_line) {
    code_met_ = true;
    owner = main_row_;
  } else {
    return false;
  }
  // Fixed by the first extent, even when that has no owner.
  if (!in_extent_) first_owner_ = owner;
  owner_ = owner;
  in_extent_ = true;
  return true;
}

void ExtentOwners::local_class(const std::string& label) {
  // A repeated label takes the latest owner.
  local_classes_[label] = owner_;
}

std::vector<std::string> ExtentOwners::local_class_names() const {
  std::vector<std::string> names;
  for (const auto& entry : local_classes_)
    names.push_back(entry.first);
  return names;
}

std::optional<std::size_t> ExtentOwners::method_owner(const std::string& class_name) {
  auto local = local_classes_.find(class_name);
  if (local != local_classes_.end()) return local->second;
  // Noted even if a global class matches, because an earlier part's local class would win over it.
  methods_without_local_.push_back(class_name);
  auto global = classes_.find(class_name);
  if (global != classes_.end()) return global->second;
  // Here owner_ is still the preceding extent's.
  return in_extent_ ? owner_ : std::nullopt;
}

}  // namespace quantor
