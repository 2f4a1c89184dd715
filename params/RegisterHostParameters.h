#pragma once

class DynamicParameters;

// Fills a fresh host store with the parameters that must exist before any window or filter asks
// for them, with their defaults. All but "disable_brush" are marked as having a control, so
// their backups hold the defaults.
void RegisterHostParameters(DynamicParameters* store);
