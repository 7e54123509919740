/* Migration 003 of every store database: reserved for the store's identity, which is
   written in a branch of its own; until it arrives here this script changes nothing and
   only records its number, so that 004 follows it. */
COMMIT;
