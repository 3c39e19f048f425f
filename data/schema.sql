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
-- The three tables above keep their columns; this one is the only table the program creates in
-- a database it is pointed at, and only when it is missing.
CREATE TABLE IF NOT EXISTS operaciones (
  clave CHAR(36) NOT NULL,
  hecha DATETIME NOT NULL,
  resultado VARCHAR(40) NOT NULL DEFAULT '',
  PRIMARY KEY (clave)
) ENGINE=InnoDB DEFAULT CHARSET=ascii COLLATE=ascii_bin;
