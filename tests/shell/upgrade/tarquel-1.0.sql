-- SPDX-License-Identifier: GPL-3.0-or-later
-- A database as version 1.0 made it: its tables exactly as its schema created them, filled with
-- rows of every kind the program stores (accents, quotes, unpaid items with the zero date, paid
-- items, decimals, deleted articles' lines, operation keys). Never change this file: it stands
-- for databases already out there.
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

CREATE TABLE IF NOT EXISTS operaciones (
  clave CHAR(36) NOT NULL,
  hecha DATETIME NOT NULL,
  resultado VARCHAR(40) NOT NULL DEFAULT '',
  PRIMARY KEY (clave)
) ENGINE=InnoDB DEFAULT CHARSET=ascii COLLATE=ascii_bin;

INSERT INTO clientes (id, nombre, telefono, saldo, credito, cargo) VALUES
  (1, 'Ana María Pérez', '4455-1020', 0.00, 500.00, 'Docentes'),
  (2, 'Beto O''Connor', '', 12.50, 0.00, 'Alumnos 5º A'),
  (3, 'Ñandú Gómez', '15-3344-5566', 0.00, 0.00, ''),
  (7, 'Cliente con "comillas" y \\ barra', '000', 1234567.89, 99.99, 'Administración');

INSERT INTO articulos (id, codigo, nombre, preciovta) VALUES
  (1, '7790001000012', 'Alfajor de maicena', 350.50),
  (2, '7790001000029', 'Agua mineral 500 ml', 420.00),
  (3, '123', 'Fotocopia', 0.05),
  (5, '7790001000050', 'Cuaderno rayado', 999999999999.99);

INSERT INTO clientesxarticulos (id, id_cliente, id_articulo, fecha, cantidad, fechapago) VALUES
  (1, 1, 1, '2026-11-02', 2.000, '0000-00-00'),
  (2, 1, 2, '2026-11-02', 1.000, '2026-11-30'),
  (3, 2, 3, '2026-11-15', 150.000, '0000-00-00'),
  (4, 2, 4, '2026-11-16', 1.000, '0000-00-00'),
  (5, 3, 1, '2026-12-01', 0.500, '2026-12-01'),
  (9, 7, 5, '2026-12-10', 1.250, '0000-00-00');

INSERT INTO operaciones (clave, hecha, resultado) VALUES
  ('6f1c1a52-8e0b-4c5e-9a57-3f1d7c0b2a10', '2026-11-02 10:15:00', ''),
  ('0b9d2c44-1f3e-4a7b-8c6d-5e4f3a2b1c0d', '2026-11-30 12:00:05', 'vuelto 80.00 h1a2b3c');
