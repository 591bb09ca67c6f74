-- Stand-in host database - text functions on PostgreSQL (text_sqlite.cpp has them on SQLite).
--
-- KALMO.SEM_ACENTO(texto): the text with the accents taken off its letters, for searches that
-- ignore them ("FRIGORÍFICO" is "FRIGORIFICO"). It is the unaccent dictionary of the server's
-- contrib modules (part of Debian's postgresql package), kept in the schema kalmo. STABLE, as
-- unaccent is, so that the planner writes the dictionary's call in place of this one.

CREATE SCHEMA IF NOT EXISTS kalmo;
CREATE EXTENSION IF NOT EXISTS unaccent SCHEMA kalmo;

CREATE OR REPLACE FUNCTION kalmo.sem_acento(p_texto TEXT) RETURNS TEXT
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT kalmo.unaccent(CAST('kalmo.unaccent' AS regdictionary), p_texto)
$$;
