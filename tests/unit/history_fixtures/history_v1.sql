-- A history as the first schema made it: estimates and their documents, no search index.
-- Number 4 is deleted (its undo long expired), number 5 was purged after being the newest.
CREATE TABLE estimates (
    number INTEGER PRIMARY KEY AUTOINCREMENT,
    created_at INTEGER NOT NULL,
    customer_name TEXT NOT NULL,
    customer_phone TEXT NOT NULL,
    descriptions TEXT NOT NULL,
    total_rial INTEGER NOT NULL,
    due_rial INTEGER NOT NULL,
    deleted_at INTEGER);
CREATE TABLE estimate_documents (
    number INTEGER PRIMARY KEY,
    document TEXT NOT NULL);
CREATE INDEX estimates_by_time ON estimates (created_at);

INSERT INTO estimates VALUES
    (1, 1710880140000, 'علی رضایی', '0912 123 4560', 'انگشتر', 131240000, 131240000, NULL),
    (2, 1710880200000, 'محمد‌رضا کریمی', '09351112233', 'گردنبند، گوشواره', 52000000, -46666667, NULL),
    (3, 1712133000000, 'فاطمه احمدي', '۰۹۱۹۸۸۸۰۰۶۶', 'دستبند', 88000000, 88000000, NULL),
    (4, 1714543200000, 'کاوه نوری', '', 'پلاک', 3000000, 3000000, 1717221600000),
    (5, 1714629600000, 'Kaveh', '', 'سرویس', 2000000, 2000000, NULL);
INSERT INTO estimate_documents VALUES
    (1, '{"format":1,"tag":"one"}'),
    (2, '{"format":1,"tag":"two"}'),
    (3, '{"format":1,"tag":"three"}'),
    (4, '{"format":1,"tag":"four"}'),
    (5, '{"format":1,"tag":"five"}');
DELETE FROM estimate_documents WHERE number = 5;
DELETE FROM estimates WHERE number = 5;

PRAGMA application_id = 1417037929;
PRAGMA user_version = 1;
