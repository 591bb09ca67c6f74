select /*PRG #8142*/ e.codigo_empresa, e.razao_social
  from (select emp.codigo_empresa,
               '(' || case when emp.codigo_empresa between 0 and 9 then ' 0' else ' ' end
                   || CAST(emp.codigo_empresa AS VARCHAR(10)) || ') ' || emp.razao_social as razao_social
          from kalmo_fis.empresa emp
         where exists (select 1 from kalmo.empresas_permitidas ep where ep.codigo_empresa = emp.codigo_empresa)
        union all
        select 0, '<Todas>' from dual) e
-- In order of the text: "(" comes before "<", and the codes are written with two digits.
 order by case when e.codigo_empresa = 0 then 1 else 0 end, e.codigo_empresa
