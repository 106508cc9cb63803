#pragma once

#include "masterdata/RecordTab.h"

// The four tabs of the master data screen as descriptors for RecordTab. A new master data tab is
// one more function here: its names and texts, its fields, its store calls and its flags.
namespace MasterDataTabs {

RecordTabSpec customers();  // "مشتری ها"
RecordTabSpec articles();   // "محصولات"
RecordTabSpec costGroups(); // "گروه هزینه ها"
RecordTabSpec costs();      // "هزینه ها"

} // namespace MasterDataTabs
