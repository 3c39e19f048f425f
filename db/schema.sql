-- SPDX-License-Identifier: GPL-3.0-or-later
-- The tarquel database: customers, articles, and the article lines customers took on account.
-- INSERTs give their values by position, so the order of the columns matters.
-- The lists of every customer by name and every article by bar code are read straight from an
-- index that holds all their columns: in order, with no sort and no lookups into the table. Rows
-- with the same name or code keep the order they were added in (by id).
-- The reports read every unpaid item customer by customer in the order sold, the items paid on a
-- day and the lines sold on a day from their own indexes (cxa_pago, cxa_fecha), and the
-- customers by group and name from clientes_grupo; a database made before them gets them at start.
CREATE DATABASE IF NOT EXISTS tarquel CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
USE tarquel;

CREATE TABLE IF NOT EXISTS clientes (
  id INT NOT NULL AUTO_INCREMENT,
  nombre VARCHAR(255) NOT NULL DEFAULT '',
  telefono VARCHAR(100) NOT NULL DEFAULT '',
  saldo DECIMAL(14,2) NOT NULL DEFAULT 0.00,
  credito DECIMAL(14,2) NOT NULL DEFAULT 0.00,
  cargo VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY clientes_nombre (nombre, id, telefono, saldo, credito, cargo),
  KEY clientes_telefono (telefono),
  KEY clientes_cargo (cargo),
  KEY clientes_grupo (cargo, nombre, id, telefono)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS articulos (
  id INT NOT NULL AUTO_INCREMENT,
  codigo VARCHAR(100) NOT NULL DEFAULT '',
  nombre VARCHAR(255) NOT NULL DEFAULT '',
  preciovta DECIMAL(14,2) NOT NULL DEFAULT 0.00,
  PRIMARY KEY (id),
  KEY articulos_codigo (codigo, id, nombre, preciovta),
  KEY articulos_nombre (nombre)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS clientesxarticulos (
  id INT NOT NULL AUTO_INCREMENT,
  id_cliente INT NOT NULL,
  id_articulo INT NOT NULL,
  fecha DATE NOT NULL,
  cantidad DECIMAL(14,3) NOT NULL DEFAULT 1,
  fechapago DATE NOT NULL DEFAULT '0000-00-00',
  PRIMARY KEY (id),
  KEY cxa_cliente_pago (id_cliente, fechapago, id),
  KEY cxa_articulo (id_articulo),
  KEY cxa_pago (fechapago, id_cliente, id, id_articulo, cantidad, fecha),
  KEY cxa_fecha (fecha, id_articulo, cantidad)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per sale or payment stored, under the key the till gave it, written in the same
-- transaction: after a lost answer to COMMIT the till looks its key up instead of storing twice.
-- The three tables above keep their columns; this one and the journal's three below are the only
-- tables the program creates in a database it is pointed at, and only when they are missing.
CREATE TABLE IF NOT EXISTS operaciones (
  clave CHAR(36) NOT NULL,
  hecha DATETIME NOT NULL,
  resultado VARCHAR(40) NOT NULL DEFAULT '',
  PRIMARY KEY (clave)
) ENGINE=InnoDB DEFAULT CHARSET=ascii COLLATE=ascii_bin;

-- The journal: one row per sale, payment, annulled item list or undone payment, written in the
-- same transaction as the change, under the operation's key. `dia` is the day it counts for in
-- the day's takings, `hecho` the server's time; `importe` what it came to, `vuelto` a payment's
-- change; `id_origen` is the payment an undo reverses (undone once at most). Made at start where
-- it is missing, like the table above.
CREATE TABLE IF NOT EXISTS diario (
  id INT NOT NULL AUTO_INCREMENT,
  clave CHAR(36) CHARACTER SET ascii COLLATE ascii_bin NOT NULL,
  hecho DATETIME NOT NULL,
  dia DATE NOT NULL,
  tipo VARCHAR(10) CHARACTER SET ascii COLLATE ascii_bin NOT NULL,
  id_cliente INT NOT NULL,
  importe DECIMAL(38,5) NOT NULL DEFAULT 0,
  vuelto DECIMAL(20,2) NOT NULL DEFAULT 0,
  caja VARCHAR(100) NOT NULL DEFAULT '',
  usuario VARCHAR(100) NOT NULL DEFAULT '',
  motivo VARCHAR(255) NOT NULL DEFAULT '',
  id_origen INT NULL,
  PRIMARY KEY (id),
  UNIQUE KEY diario_clave (clave),
  UNIQUE KEY diario_origen (id_origen),
  KEY diario_cliente (id_cliente, id),
  KEY diario_dia (dia, tipo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The items each journal entry touched, with what each came to then.
CREATE TABLE IF NOT EXISTS diarioitems (
  id_diario INT NOT NULL,
  id_item INT NOT NULL,
  importe DECIMAL(38,5) NOT NULL DEFAULT 0,
  PRIMARY KEY (id_diario, id_item),
  KEY diarioitems_item (id_item, id_diario)
) ENGINE=InnoDB DEFAULT CHARSET=ascii COLLATE=ascii_bin;

-- Annulled lines, kept whole as they stood in clientesxarticulos, with the journal entry that
-- annulled them: nothing sold is ever destroyed.
CREATE TABLE IF NOT EXISTS anulados (
  id INT NOT NULL,
  id_cliente INT NOT NULL,
  id_articulo INT NULL,
  fecha DATE NULL,
  cantidad DECIMAL(14,3) NULL,
  fechapago DATE NULL,
  id_diario INT NOT NULL,
  PRIMARY KEY (id),
  KEY anulados_cliente (id_cliente, id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The unit price each sale line was sold at, kept by the line's id in clientesxarticulos (an
-- annulled line keeps its row): what was paid never changes with the article's price, and an
-- unpaid line changes only when the operator reprices it. A line with no row here (written by a
-- till of an earlier version) reads its article's current price until a program gives it one.
-- The row of id 0 is no line: it says that every line older than this table has its price.
-- Made at start where it is missing, like the program's other tables above.
CREATE TABLE IF NOT EXISTS preciosventa (
  id INT NOT NULL,
  preciovta DECIMAL(14,2) NOT NULL DEFAULT 0.00,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=ascii COLLATE=ascii_bin;

-- What the school keeps of a customer beside the three tables, one row per customer who has any:
-- the class (`curso`), the notices the counter must see (`avisos`), the allergens the customer
-- must not be sold (`alergenos`: the names of the fixed list, comma-separated) and the most the
-- customer may owe (`limite`; NULL: no limit). The picker joins it by the primary key while it
-- reads the customers from their covering index. Made at start where it is missing.
CREATE TABLE IF NOT EXISTS clientesdetalles (
  id_cliente INT NOT NULL,
  curso VARCHAR(100) NOT NULL DEFAULT '',
  avisos VARCHAR(500) NOT NULL DEFAULT '',
  alergenos VARCHAR(255) CHARACTER SET ascii COLLATE ascii_bin NOT NULL DEFAULT '',
  limite DECIMAL(14,2) NULL,
  PRIMARY KEY (id_cliente),
  KEY clientesdetalles_curso (curso, id_cliente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The allergens an article contains, one row per article that has any, by the same names.
CREATE TABLE IF NOT EXISTS articulosalergenos (
  id_articulo INT NOT NULL,
  alergenos VARCHAR(255) CHARACTER SET ascii COLLATE ascii_bin NOT NULL DEFAULT '',
  PRIMARY KEY (id_articulo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The reasons the operator gave to store a sale past a warning, with the journal entry of the
-- sale: `tipo` 'alergeno' (an article with an allergen of the customer; `id_articulo` says which)
-- or 'limite' (the sale took the debt past the limit); `detalle` what the warning said.
CREATE TABLE IF NOT EXISTS diariomotivos (
  id_diario INT NOT NULL,
  orden INT NOT NULL,
  tipo VARCHAR(10) CHARACTER SET ascii COLLATE ascii_bin NOT NULL,
  id_articulo INT NULL,
  detalle VARCHAR(255) NOT NULL DEFAULT '',
  motivo VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (id_diario, orden)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
