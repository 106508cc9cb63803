#pragma once

#include "masterdata/RecordTab.h"

// The four tabs of the master data screen as descriptors for RecordTab. A new master data tab is
// one more function here: its names and texts, its fields, its store calls and its flags.
namespace MasterDataTabs {

RecordTabSetup customers();  // "مشتری ها"
RecordTabSetup articles();   // "محصولات"
RecordTabSetup costGroups(); // "گروه هزینه ها"
RecordTabSetup costs();      // "هزینه ها"

} // namespace MasterDataTabs
