-- A history as the third schema made it: the second one's tables and the prices received.
-- The same estimates as history_v1.sql, and one price.
CREATE TABLE estimates (
    number INTEGER PRIMARY KEY AUTOINCREMENT,
    created_at INTEGER NOT NULL,
    customer_name TEXT NOT NULL,
    customer_phone TEXT NOT NULL,
    descriptions TEXT NOT NULL,
    total_rial INTEGER NOT NULL,
    due_rial INTEGER NOT NULL,
    deleted_at INTEGER,
    search_text TEXT NOT NULL DEFAULT '');
CREATE TABLE estimate_documents (
    number INTEGER PRIMARY KEY,
    document TEXT NOT NULL);
CREATE INDEX estimates_by_time ON estimates (created_at);
CREATE VIRTUAL TABLE estimates_search USING fts5(search_text, content='estimates',
    content_rowid='number', tokenize='trigram');
CREATE TRIGGER estimates_search_insert AFTER INSERT ON estimates BEGIN
    INSERT INTO estimates_search (rowid, search_text) VALUES (new.number, new.search_text);
END;
CREATE TRIGGER estimates_search_delete AFTER DELETE ON estimates BEGIN
    INSERT INTO estimates_search (estimates_search, rowid, search_text)
    VALUES ('delete', old.number, old.search_text);
END;
CREATE TABLE received_prices (
    id INTEGER PRIMARY KEY,
    rial REAL NOT NULL CHECK (rial > 0),
    updated_at INTEGER,
    first_received_at INTEGER NOT NULL,
    last_received_at INTEGER NOT NULL);
CREATE TRIGGER estimates_search_update AFTER UPDATE OF search_text ON estimates BEGIN
    INSERT INTO estimates_search (estimates_search, rowid, search_text)
    VALUES ('delete', old.number, old.search_text);
    INSERT INTO estimates_search (rowid, search_text) VALUES (new.number, new.search_text);
END;

INSERT INTO estimates VALUES
    (1, 1710880140000, 'علی رضایی', '0912 123 4560', 'انگشتر', 131240000, 131240000, NULL,
     '1 علی رضایی 0912 123 4560 09121234560 انگشتر'),
    (2, 1710880200000, 'محمد‌رضا کریمی', '09351112233', 'گردنبند، گوشواره', 52000000, -46666667,
     NULL, '2 محمدرضا کریمی 09351112233 09351112233 گردنبند، گوشواره'),
    (3, 1712133000000, 'فاطمه احمدي', '۰۹۱۹۸۸۸۰۰۶۶', 'دستبند', 88000000, 88000000, NULL,
     '3 فاطمه احمدی 09198880066 09198880066 دستبند'),
    (4, 1714543200000, 'کاوه نوری', '', 'پلاک', 3000000, 3000000, 1717221600000,
     '4 کاوه نوری پلاک'),
    (5, 1714629600000, 'Kaveh', '', 'سرویس', 2000000, 2000000, NULL, '5 kaveh سرویس');
INSERT INTO estimate_documents VALUES
    (1, '{"format":1,"tag":"one"}'),
    (2, '{"format":1,"tag":"two"}'),
    (3, '{"format":1,"tag":"three"}'),
    (4, '{"format":1,"tag":"four"}'),
    (5, '{"format":1,"tag":"five"}');
DELETE FROM estimate_documents WHERE number = 5;
DELETE FROM estimates WHERE number = 5;

INSERT INTO received_prices VALUES (1, 45000000, 1717221600000, 1717221630000, 1717225200000);

PRAGMA application_id = 1417037929;
PRAGMA user_version = 3;
