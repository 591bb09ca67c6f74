select '               ' data_saldo from dual
