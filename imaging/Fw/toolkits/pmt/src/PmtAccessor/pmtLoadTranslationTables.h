// Brings the process's translation table up to date with the pending
// sources, in queue order: XML text, the built-in table ("default") or a
// table file. The queue is emptied once every source is loaded; a failing
// load leaves it as it was and passes its error on.
#pragma once

void pmtLoadTranslationTables();
