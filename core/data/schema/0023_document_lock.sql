-- Document lock: one row per locked document number of a shop, holding the
-- address of the workstation that has the document open and when it took
-- it. The primary key decides between two workstations taking one number
-- at the same moment (core/data/DocumentLock.h).
CREATE TABLE TempTable (
    ywdh TEXT NOT NULL,
    SOFT_ZFDMC TEXT NOT NULL,
    myip TEXT NOT NULL DEFAULT '',
    sj TEXT DEFAULT '',
    PRIMARY KEY (ywdh, SOFT_ZFDMC)
);
